import type { SiteAnnounceStrings } from '../en/siteAnnounce';

export const siteAnnounce: SiteAnnounceStrings = {
  close: "Cerrar",
  copy: "Copiar",
  copied: "Copiado",
  copyFailed: "No se pudo copiar el enlace",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "Te hemos creado una ",
  titleHighlight: "web personal",
  titleTail: "",
  body: "Es tu tarjeta de presentación para nuevos clientes: allí pueden conocerte y enviar una solicitud. Pon el enlace en tu Instagram, Telegram o firma de correo.",
  bodyMore: "Añade una foto y un par de párrafos sobre ti. Así a los clientes les resulta más fácil elegirte, y una web completa aparece en los buscadores.",
  later: "Más tarde",
  configure: "Completar tu web",
  addPhoto: "Añadir foto",
  photoAdded: "Foto añadida",
  photoFailed: "No se pudo subir la foto",
  noteReady: (client: string) => `Resumen listo · ${client}`,
  openNote: "Abrir",
  previewTitle: "Vista previa de tu web",
};
