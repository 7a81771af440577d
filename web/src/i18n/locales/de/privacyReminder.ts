import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Informiere den Klienten",
  body: "Vantor tritt dem Anruf nicht bei und ist für den Klienten nicht sichtbar. Sag dem Klienten vor dem Start Bescheid und hol seine Zustimmung ein.",
  example: "Zum Beispiel: „Ich schalte die Aufnahme ein, damit ich nach der Sitzung eine Zusammenfassung vorbereiten kann — ist das in Ordnung?“",
  dismiss: "Verstanden",
};
