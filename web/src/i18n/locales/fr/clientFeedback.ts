import type { ClientFeedbackStrings } from '../en/clientFeedback';
import { clientFeedback as en } from '../en/clientFeedback';

export const clientFeedback: ClientFeedbackStrings = {
  title: 'Avis anonymes',
  subtitle: 'Vous ne saurez pas qui a répondu. Les réponses apparaissent à partir de 5.',
  close: 'Fermer',
  loadFailed: 'Impossible de charger le lien.',
  retry: 'Réessayer',
  template: 'Je recueille des avis anonymes sur mon travail. Ce qui n’a pas aidé compte le plus. Je ne saurai pas qui a répondu. ',
  disabledNote: 'Le lien est désactivé : personne ne peut répondre pour l’instant. Les réponses reçues restent.',
  copy: 'Copier',
  copyLinkOnly: 'Lien seul',
  copied: 'Copié',
  copyFailed: 'Impossible de copier',
  hint: 'Plus il y a de personnes qui reçoivent le lien, plus il est sûr de répondre honnêtement. Anciens clients et votre chaîne conviennent aussi.',
  rotate: 'Changer le lien',
  rotateTitle: 'Changer le lien ?',
  rotateText: 'L’ancien lien ne fonctionnera plus. Les réponses reçues restent.',
  cancel: 'Annuler',
  rotateConfirm: 'Changer le lien',
  enable: 'Activer',
  rotated: 'Lien changé',
  actionFailed: 'Cela n’a pas marché. Réessayez.',
  sioArchived: '{name} a terminé sa thérapie. Un bon moment pour demander ce qui a aidé.',
  sioCopyText: 'Copier le texte',
  textCopied: 'Texte avec le lien copié',
  site: {
    // Not yet translated: the English texts.
    ...en.site,
    sioNew: (n: number) => (n === 1 ? 'Quelqu’un a laissé un avis sur votre site. Lisez-le et décidez de le publier ou non.' : `${n} nouveaux avis sur votre site. Lisez-les et décidez lesquels publier.`),
    sioCheck: 'Voir',
  },
};
