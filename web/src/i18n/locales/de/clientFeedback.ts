import type { ClientFeedbackStrings } from '../en/clientFeedback';
import { clientFeedback as en } from '../en/clientFeedback';

export const clientFeedback: ClientFeedbackStrings = {
  title: 'Anonymes Feedback',
  subtitle: 'Sie erfahren nicht, wer geantwortet hat. Antworten erscheinen ab 5.',
  close: 'Schließen',
  loadFailed: 'Der Link konnte nicht geladen werden.',
  retry: 'Erneut versuchen',
  template: 'Ich sammle anonymes Feedback zu meiner Arbeit. Am wichtigsten ist, was nicht geholfen hat. Ich erfahre nicht, wer geantwortet hat. ',
  disabledNote: 'Der Link ist aus: Niemand kann jetzt darüber antworten. Vorhandene Antworten bleiben.',
  copy: 'Kopieren',
  copyLinkOnly: 'Nur Link',
  copied: 'Kopiert',
  copyFailed: 'Kopieren fehlgeschlagen',
  hint: 'Je mehr Menschen den Link bekommen, desto sicherer fühlt sich eine ehrliche Antwort an. Frühere Klienten und Ihr Kanal eignen sich auch.',
  rotate: 'Link ändern',
  rotateTitle: 'Link ändern?',
  rotateText: 'Der alte Link funktioniert dann nicht mehr. Vorhandene Antworten bleiben.',
  cancel: 'Abbrechen',
  rotateConfirm: 'Link ändern',
  enable: 'Einschalten',
  rotated: 'Link geändert',
  actionFailed: 'Das hat nicht geklappt. Bitte erneut versuchen.',
  sioArchived: '{name} hat die Therapie beendet. Ein guter Moment, nach dem Hilfreichen zu fragen.',
  sioCopyText: 'Text kopieren',
  textCopied: 'Text mit Link kopiert',
  site: {
    // Not yet translated: the English texts.
    ...en.site,
    sioNew: (n: number) => (n === 1 ? 'Jemand hat eine Bewertung auf Ihrer Website hinterlassen. Lesen Sie sie und entscheiden Sie, ob Sie sie veröffentlichen.' : `${n} neue Bewertungen auf Ihrer Website. Lesen Sie sie und entscheiden Sie, welche Sie veröffentlichen.`),
    sioCheck: 'Ansehen',
  },
};
