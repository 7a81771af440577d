import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Réessayer',
    recordingSafe: 'L’enregistrement est en sécurité sur cet ordinateur et sera envoyé tout seul.',
    etaLeftSeconds: (n: number) => `encore ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `encore ≈ ${n} min`,
    etaUsualMinutes: (n: number) => `en général ≈ ${n} min`,
  },
  waitTour: {
    recapReady: (name: string) => `L’analyse est prête : synthèse pour ${name}`,
    nextSession: (name: string) => `Prochaine séance avec ${name}`,
  },
  dialog: {
    inputLabel: 'Question pour Vaxo',
    send: 'Envoyer',
    stop: 'Arrêter la réponse',
    writing: 'J’écris la réponse…',
    errorGeneric: 'Impossible de répondre. Réessayez.',
    errorTranscript: 'La transcription n’est pas encore prête.',
    errorNoSessions: 'Ce client n’a pas encore de séances.',
    stopped: 'Arrêté',
    hypothesis: 'hypothèse',
    hypothesisHint: 'Une interprétation, pas une parole de la séance.',
    doubted: 'diffère de la citation',
    doubtedHint: 'La citation dit autre chose. Vérifiez avant de vous y fier.',
    source: (n: number) => `Source ${n}`,
    more: (n: number) => `${n} de plus`,
    less: 'Afficher moins',
    deleted: 'Dialogue supprimé',
    deleteFailed: 'Impossible de supprimer le dialogue',
    pickClient: 'Choisissez un client : tapez @ et un nom, ou utilisez le sélecteur en haut. Pour voir ce que Vaxo sait faire, demandez « que sais-tu faire ».',
  },
};
