import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Prévenez le client",
  body: "Vantor ne rejoint pas l’appel et n’est pas visible pour le client. Avant de commencer, prévenez le client et obtenez son accord.",
  example: "Par exemple : « Je lance l’enregistrement pour préparer un résumé après la séance — cela vous convient ? »",
  dismiss: "Compris",
};
