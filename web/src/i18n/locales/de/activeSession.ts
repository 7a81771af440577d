import type { ActiveSessionStrings } from '../en/activeSession';

export const activeSession: ActiveSessionStrings = {
  shortRecordingSave: 'Speichern',
  shortRecordingDelete: 'Löschen',
  pickClient: 'Wählen',
  pickClientFor: (clientName: string) => `Diese Sitzung ${clientName} zuordnen`,
  selectClient: 'Klient auswählen',
  assignClientFailed: 'Der Klient konnte dieser Aufnahme nicht zugeordnet werden. Versuchen Sie es erneut.',
  shortRecordingTitle: 'Die Aufnahme ist zu kurz',
  shortRecordingBody: (duration: string) => `Diese Aufnahme dauert ${duration}. Das ist meist zu kurz für eine brauchbare Zusammenfassung. Speichere sie nur, wenn sie einen wichtigen Abschnitt enthält.`,
};
