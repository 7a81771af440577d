import type { ScheduleStrings } from '../en/schedule';

export const schedule: ScheduleStrings = {
  toastSaveFailed: "Die Änderung konnte nicht gespeichert werden. Prüfe deine Verbindung.",
  errorTitle: "Dein Kalender konnte nicht geladen werden",
  errorBody: "Beim Laden der Termine ist etwas schiefgelaufen. Prüfe deine Verbindung und versuche es erneut.",
  retryAction: "Erneut versuchen",
};
