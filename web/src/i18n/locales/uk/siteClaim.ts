import type { SiteClaimStrings } from '../en/siteClaim';

export const siteClaim: SiteClaimStrings = {
  title: 'Забрати сайт із чернетки?',
  body: 'Для вас підготовлено чернетку сайту. Зробити її вашим сайтом? Усе можна буде змінити пізніше.',
  later: 'Не зараз',
  confirm: 'Забрати сайт',
  hasSite: 'У вас уже є сайт, чернетку не застосовано.',
  gone: 'Чернетка більше недоступна.',
  failed: 'Не вдалося забрати сайт. Спробуйте ще раз.',
};
