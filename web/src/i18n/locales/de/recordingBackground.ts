import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'Ich höre mir deine Aufnahme an…',
  cancel: 'Abbrechen',
  open: 'Öffnen',
  savedPreparing: 'Die Zusammenfassung wird geschrieben…',
  retry: 'Erneut versuchen',
  delete: 'Löschen',
  failedTitle: 'Die Aufnahme konnte nicht hochgeladen werden',
  offlineTitle: 'Hochladen fehlgeschlagen – prüfe deine Verbindung',
  serverIssueTitle: 'Hochladen auf unserer Seite pausiert',
  serverIssueBody: 'Die Aufnahme ist auf diesem Computer sicher. Wir laden sie automatisch hoch, sobald unsere Server wieder laufen.',
  noClient: 'Kein Klient',
  cancelled: 'Aufnahme gelöscht',
  undo: 'Rückgängig',
  deleteFailed: 'Die Aufnahme konnte nicht gelöscht werden. Bitte versuche es erneut.',
  cancelUnavailable: 'Die Sitzung ist bereits gespeichert. Öffne sie, um sie zu löschen.',
  cancelDeleteFailed: 'Die Aufnahme konnte noch nicht gelöscht werden. Sie bleibt auf diesem Computer, wir versuchen es erneut.',
  signInAgainTitle: 'Melde dich erneut an, um hochzuladen',
  signInAgain: { one: '{count} Aufnahme wartet auf diesem Computer und wird hochgeladen, sobald du dich anmeldest.', other: '{count} Aufnahmen warten auf diesem Computer und werden hochgeladen, sobald du dich anmeldest.' } as PluralForms,
  waitingForSignInTitle: 'Aufnahmen auf diesem Computer gespeichert',
  waitingForSignInCount: { one: '{count} Aufnahme ist hier sicher und wird hochgeladen, sobald du dich anmeldest.', other: '{count} Aufnahmen sind hier sicher und werden hochgeladen, sobald du dich anmeldest.' } as PluralForms,
};
