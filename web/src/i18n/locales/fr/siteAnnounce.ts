import type { SiteAnnounceStrings } from '../en/siteAnnounce';

export const siteAnnounce: SiteAnnounceStrings = {
  close: "Fermer",
  copy: "Copier",
  copied: "Copié",
  copyFailed: "Impossible de copier le lien",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "Nous vous avons créé un ",
  titleHighlight: "site personnel",
  titleTail: "",
  body: "C’est votre carte de visite pour les nouveaux clients : ils y apprennent à vous connaître et peuvent envoyer une demande. Mettez le lien dans votre Instagram, votre Telegram ou votre signature e-mail.",
  bodyMore: "Ajoutez une photo et quelques paragraphes sur vous. Les clients vous choisissent plus facilement, et un site complet apparaît dans les recherches.",
  later: "Plus tard",
  configure: "Compléter votre site",
  addPhoto: "Ajouter une photo",
  photoAdded: "Photo ajoutée",
  photoFailed: "Impossible d’envoyer la photo",
  noteReady: (client: string) => `Résumé prêt · ${client}`,
  openNote: "Ouvrir",
  previewTitle: "Aperçu de votre site",
};
