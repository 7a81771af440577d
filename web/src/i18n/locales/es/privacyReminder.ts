import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Avisa al cliente",
  body: "Vantor no se une a la llamada y el cliente no lo ve. Antes de empezar, avisa al cliente y obtén su consentimiento.",
  example: "Por ejemplo: «Voy a activar la grabación para preparar un resumen después de la sesión, ¿te parece bien?»",
  dismiss: "Entendido",
};
