import type { SiteClaimStrings } from '../en/siteClaim';

export const siteClaim: SiteClaimStrings = {
  title: 'Ficar com o site do rascunho?',
  body: 'Preparamos um rascunho de site para você. Quer usá-lo como seu site? Você poderá mudar tudo depois.',
  later: 'Agora não',
  confirm: 'Ficar com o site',
  hasSite: 'Você já tem um site; o rascunho não foi aplicado.',
  gone: 'O rascunho não está mais disponível.',
  failed: 'Não foi possível ficar com o site. Tente novamente.',
};
