import type { AccountLoadErrorStrings } from '../en/accountLoadError';

export const accountLoadError: AccountLoadErrorStrings = {
  title: 'Ihr Konto konnte nicht geladen werden',
  body: 'Prüfen Sie Ihre Verbindung und versuchen Sie es erneut.',
  retry: 'Erneut versuchen',
  signOut: 'Abmelden',
};
