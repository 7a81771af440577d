import type { AccountLoadErrorStrings } from '../en/accountLoadError';

export const accountLoadError: AccountLoadErrorStrings = {
  title: 'No se pudo cargar tu cuenta',
  body: 'Comprueba tu conexión e inténtalo de nuevo.',
  retry: 'Reintentar',
  signOut: 'Cerrar sesión',
};
