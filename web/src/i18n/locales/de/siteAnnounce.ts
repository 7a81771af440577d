import type { SiteAnnounceStrings } from '../en/siteAnnounce';

export const siteAnnounce: SiteAnnounceStrings = {
  close: "Schließen",
  copy: "Kopieren",
  copied: "Kopiert",
  copyFailed: "Der Link konnte nicht kopiert werden",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "Wir haben Ihnen eine ",
  titleHighlight: "persönliche Website",
  titleTail: " gemacht",
  body: "Sie ist Ihre Visitenkarte für neue Klient:innen: Dort erfahren sie mehr über Sie und können eine Anfrage senden. Setzen Sie den Link in Ihr Instagram, Telegram oder Ihre E-Mail-Signatur.",
  bodyMore: "Fügen Sie ein Foto und ein paar Absätze über sich hinzu. So fällt Klient:innen die Wahl leichter, und eine vollständige Website wird in der Suche gefunden.",
  later: "Später",
  configure: "Website vervollständigen",
  addPhoto: "Foto hinzufügen",
  photoAdded: "Foto hinzugefügt",
  photoFailed: "Das Foto konnte nicht hochgeladen werden",
  noteReady: (client: string) => `Zusammenfassung bereit · ${client}`,
  openNote: "Öffnen",
  previewTitle: "Vorschau Ihrer Website",
};
