import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Erneut versuchen',
    recordingSafe: 'Die Aufnahme ist auf diesem Computer sicher und wird von selbst hochgeladen.',
    etaLeftSeconds: (n: number) => `noch ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `noch ≈ ${n} Min.`,
    etaUsualMinutes: (n: number) => `meist ≈ ${n} Min.`,
  },
  waitTour: {
    recapReady: (name: string) => `Die Analyse ist fertig: Rückblick für ${name}`,
    nextSession: (name: string) => `Nächste Sitzung mit ${name}`,
  },
  dialog: {
    inputLabel: 'Frage an Vaxo',
    send: 'Senden',
    stop: 'Antwort stoppen',
    writing: 'Ich schreibe die Antwort…',
    errorGeneric: 'Antwort nicht möglich. Bitte erneut versuchen.',
    errorTranscript: 'Das Transkript ist noch nicht fertig.',
    errorNoSessions: 'Dieser Klient hat noch keine Sitzungen.',
    stopped: 'Gestoppt',
    hypothesis: 'Hypothese',
    hypothesisHint: 'Eine Deutung, nichts in der Sitzung Gesagtes.',
    doubted: 'weicht vom Zitat ab',
    doubtedHint: 'Das Zitat sagt etwas anderes. Vor dem Verwenden prüfen.',
    source: (n: number) => `Quelle ${n}`,
    more: (n: number) => `${n} weitere`,
    less: 'Weniger anzeigen',
    deleted: 'Dialog gelöscht',
    deleteFailed: 'Der Dialog konnte nicht gelöscht werden',
    pickClient: 'Klient wählen: @ und einen Namen eingeben oder oben auswählen. Was Vaxo kann, erfahren Sie mit „was kannst du“.',
  },
};
