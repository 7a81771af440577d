import type { LocaleStrings } from '../en/locale';

export const locale: LocaleStrings = 'de-DE';
