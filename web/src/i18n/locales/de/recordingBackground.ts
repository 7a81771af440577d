import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'Ich höre mir Ihre Aufnahme an…',
  cancel: 'Abbrechen',
  open: 'Öffnen',
  savedPreparing: 'Die Zusammenfassung wird geschrieben…',
  retry: 'Erneut versuchen',
  delete: 'Löschen',
  failedTitle: 'Die Aufnahme konnte nicht hochgeladen werden',
  offlineTitle: 'Hochladen fehlgeschlagen – prüfen Sie Ihre Verbindung',
  serverIssueTitle: 'Hochladen auf unserer Seite pausiert',
  serverIssueBody: 'Die Aufnahme ist auf diesem Computer sicher. Wir laden sie automatisch hoch, sobald unsere Server wieder laufen.',
  noClient: 'Kein Klient',
  cancelled: 'Aufnahme gelöscht',
  undo: 'Rückgängig',
  deleteFailed: 'Die Aufnahme konnte nicht gelöscht werden. Bitte versuchen Sie es erneut.',
  cancelUnavailable: 'Die Sitzung ist bereits gespeichert. Öffnen Sie sie, um sie zu löschen.',
  cancelDeleteFailed: 'Die Aufnahme konnte noch nicht gelöscht werden. Sie bleibt auf diesem Computer, wir versuchen es erneut.',
  signInAgainTitle: 'Melden Sie sich erneut an, um hochzuladen',
  signInAgain: { one: '{count} Aufnahme wartet auf diesem Computer und wird hochgeladen, sobald Sie sich anmelden.', other: '{count} Aufnahmen warten auf diesem Computer und werden hochgeladen, sobald Sie sich anmelden.' } as PluralForms,
  waitingForSignInTitle: 'Aufnahmen auf diesem Computer gespeichert',
  waitingForSignInCount: { one: '{count} Aufnahme ist hier sicher und wird hochgeladen, sobald Sie sich anmelden.', other: '{count} Aufnahmen sind hier sicher und werden hochgeladen, sobald Sie sich anmelden.' } as PluralForms,
};
