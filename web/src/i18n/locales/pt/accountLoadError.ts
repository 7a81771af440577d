import type { AccountLoadErrorStrings } from '../en/accountLoadError';

export const accountLoadError: AccountLoadErrorStrings = {
  title: 'Não foi possível carregar sua conta',
  body: 'Verifique sua conexão e tente novamente.',
  retry: 'Tentar novamente',
  signOut: 'Sair',
};
