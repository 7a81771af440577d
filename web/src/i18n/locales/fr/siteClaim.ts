import type { SiteClaimStrings } from '../en/siteClaim';

export const siteClaim: SiteClaimStrings = {
  title: 'Reprendre le site du brouillon ?',
  body: 'Un brouillon de site a été préparé pour vous. En faire votre site ? Vous pourrez tout modifier ensuite.',
  later: 'Pas maintenant',
  confirm: 'Reprendre le site',
  hasSite: 'Vous avez déjà un site, le brouillon n’a pas été appliqué.',
  gone: 'Le brouillon n’est plus disponible.',
  failed: 'Impossible de reprendre le site. Réessayez.',
};
