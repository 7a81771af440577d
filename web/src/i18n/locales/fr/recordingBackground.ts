import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'J’écoute votre enregistrement…',
  cancel: 'Annuler',
  open: 'Ouvrir',
  savedPreparing: 'Rédaction du résumé…',
  retry: 'Réessayer',
  delete: 'Supprimer',
  failedTitle: 'Impossible d’envoyer l’enregistrement',
  offlineTitle: 'Envoi impossible — vérifiez votre connexion',
  serverIssueTitle: 'Envoi suspendu de notre côté',
  serverIssueBody: 'L’enregistrement est en sécurité sur cet ordinateur. Nous l’enverrons automatiquement dès que nos serveurs seront rétablis.',
  noClient: 'Sans client',
  cancelled: 'Enregistrement supprimé',
  undo: 'Annuler',
  deleteFailed: 'Impossible de supprimer l’enregistrement. Veuillez réessayer.',
  cancelUnavailable: 'La séance est déjà enregistrée. Ouvrez-la pour la supprimer.',
  cancelDeleteFailed: 'Impossible de supprimer l’enregistrement pour l’instant. Il reste sur cet ordinateur et nous réessaierons.',
  signInAgainTitle: 'Reconnectez-vous pour envoyer',
  signInAgain: { one: '{count} enregistrement attend sur cet ordinateur et sera envoyé dès que vous vous connecterez.', many: '{count} d’enregistrements attendent sur cet ordinateur et seront envoyés dès que vous vous connecterez.', other: '{count} enregistrements attendent sur cet ordinateur et seront envoyés dès que vous vous connecterez.' } as PluralForms,
  waitingForSignInTitle: 'Enregistrements conservés sur cet ordinateur',
  waitingForSignInCount: { one: '{count} enregistrement est en sécurité ici et sera envoyé dès que vous vous connecterez.', many: '{count} d’enregistrements sont en sécurité ici et seront envoyés dès que vous vous connecterez.', other: '{count} enregistrements sont en sécurité ici et seront envoyés dès que vous vous connecterez.' } as PluralForms,
};
