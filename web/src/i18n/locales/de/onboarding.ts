import type { OnboardingStrings } from '../en/onboarding';

export const onboarding: OnboardingStrings = {
  validation: {
    empty: "Wähle einen Benutzernamen",
    tooShort: "Mindestens 3 Zeichen",
    tooLong: "Höchstens 30 Zeichen",
    invalid: "Nur Kleinbuchstaben, Ziffern und _",
    reserved: "Dieser Benutzername ist reserviert",
    taken: "Dieser Benutzername ist bereits vergeben",
    unknown: "Verfügbarkeit konnte nicht geprüft werden. Prüfe deine Verbindung.",
  },
  username: { checking: "Verfügbarkeit wird geprüft", available: "Benutzername verfügbar" },
};
