import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Informieren Sie den Klienten",
  body: "Vantor tritt dem Anruf nicht bei und ist für den Klienten nicht sichtbar. Sagen Sie dem Klienten vor dem Start Bescheid und holen Sie seine Zustimmung ein.",
  example: "Zum Beispiel: „Ich schalte die Aufnahme ein, damit ich nach der Sitzung eine Zusammenfassung vorbereiten kann — ist das in Ordnung?“",
  dismiss: "Verstanden",
};
