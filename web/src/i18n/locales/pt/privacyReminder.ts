import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Avise o cliente",
  body: "O Vantor não entra na chamada e não fica visível para o cliente. Antes de começar, avise o cliente e peça o consentimento dele.",
  example: "Por exemplo: “Vou ligar a gravação para preparar um resumo depois da sessão — tudo bem?”",
  dismiss: "Entendi",
};
