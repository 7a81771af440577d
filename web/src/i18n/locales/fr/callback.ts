import type { CallbackStrings } from '../en/callback';

export const callback: CallbackStrings = {
  pageTitle: 'Connexion à Vantor',
  signingIn: 'Connexion',
  loading: 'Finalisation de la connexion.',
  done: 'C’est fait. Retour à Vantor.',
  errorTitle: 'La connexion n’a pas abouti',
  setupError: 'Vantor n’est pas encore configuré.',
  confirmTitle: 'Continuer avec ce compte ?',
  confirmBody: (email: string) =>
    `Ce lien vous connecte en tant que ${email}. Ne continuez que s’il s’agit de votre compte.`,
  confirmContinue: 'Continuer',
  confirmCancel: 'Annuler',
};
