import type { LocaleStrings } from '../en/locale';

export const locale: LocaleStrings = 'fr-FR';
