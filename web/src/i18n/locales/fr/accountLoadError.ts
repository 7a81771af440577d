import type { AccountLoadErrorStrings } from '../en/accountLoadError';

export const accountLoadError: AccountLoadErrorStrings = {
  title: 'Impossible de charger votre compte',
  body: 'Vérifiez votre connexion et réessayez.',
  retry: 'Réessayer',
  signOut: 'Se déconnecter',
};
