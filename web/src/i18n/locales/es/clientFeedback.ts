import type { ClientFeedbackStrings } from '../en/clientFeedback';
import { clientFeedback as en } from '../en/clientFeedback';

export const clientFeedback: ClientFeedbackStrings = {
  title: 'Opiniones anónimas',
  subtitle: 'No sabrás quién respondió. Las respuestas aparecen cuando hay 5.',
  close: 'Cerrar',
  loadFailed: 'No se pudo cargar el enlace.',
  retry: 'Reintentar',
  template: 'Estoy recogiendo opiniones anónimas sobre mi trabajo. Lo que no ayudó es lo que más importa. No sabré quién respondió. ',
  disabledNote: 'El enlace está desactivado: ahora nadie puede responder. Las respuestas recibidas se conservan.',
  copy: 'Copiar',
  copyLinkOnly: 'Solo el enlace',
  copied: 'Copiado',
  copyFailed: 'No se pudo copiar',
  hint: 'Cuantas más personas reciban el enlace, más seguro es responder con sinceridad. También sirven antiguos clientes y tu canal.',
  rotate: 'Cambiar enlace',
  rotateTitle: '¿Cambiar el enlace?',
  rotateText: 'El enlace anterior dejará de funcionar. Las respuestas recibidas se conservan.',
  cancel: 'Cancelar',
  rotateConfirm: 'Cambiar enlace',
  enable: 'Activar',
  rotated: 'Enlace cambiado',
  actionFailed: 'No funcionó. Inténtalo de nuevo.',
  sioArchived: '{name} ha terminado la terapia. Buen momento para preguntar qué ayudó.',
  sioCopyText: 'Copiar texto',
  textCopied: 'Texto con el enlace copiado',
  site: {
    // Not yet translated: the English texts.
    ...en.site,
    sioNew: (n: number) => (n === 1 ? 'Alguien dejó una reseña en tu sitio. Léela y decide si publicarla.' : `${n} reseñas nuevas en tu sitio. Léelas y decide cuáles publicar.`),
    sioCheck: 'Revisar',
  },
};
