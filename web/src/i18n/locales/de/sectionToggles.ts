import type { SectionTogglesStrings } from '../en/sectionToggles';

export const sectionToggles: SectionTogglesStrings = {
  schedule: {
    title: "Kalender",
    lead: "Sitzungen, blockierte Zeit und Terminanfragen deiner Klienten in einem Kalender.",
    b1: "Die ganze Woche im Blick, Sitzungen per Ziehen verschieben.",
    b2: "Sitzungen wöchentlich, alle zwei Wochen oder nach eigener Regel wiederholen.",
    b3: "Klienten fragen auf deiner Seite einen freien Termin an – du bestätigst jede Anfrage.",
    b4: "Deine Sitzungen in Google Kalender oder Apple Kalender sehen.",
    turnOn: "Kalender einschalten",
    turnOffTitle: "Kalender ausschalten?",
    turnOffBody: "Der Tab Kalender und die Online-Buchung verschwinden. Deine Termine bleiben erhalten und kommen zurück, wenn du ihn wieder einschaltest.",
    turnOff: "Ausschalten",
    saveFailed: "Die Einstellung konnte nicht gespeichert werden. Bitte versuche es erneut.",
    callout: "Ein Klient hat online gebucht. Wartet auf deine Bestätigung",
    sample1: "Maria",
    sample2: "Alex",
    sample3: "Lena",
    sample4: "Tom",
    switchAria: "Kalender",
  },
};
