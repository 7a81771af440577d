import type { SiteClaimStrings } from '../en/siteClaim';

export const siteClaim: SiteClaimStrings = {
  title: 'Забрать сайт из черновика?',
  body: 'Для вас подготовлен черновик сайта. Сделать его вашим сайтом? Всё можно будет изменить позже.',
  later: 'Не сейчас',
  confirm: 'Забрать сайт',
  hasSite: 'У вас уже есть сайт, черновик не применён.',
  gone: 'Черновик больше недоступен.',
  failed: 'Не удалось забрать сайт. Попробуйте ещё раз.',
};
