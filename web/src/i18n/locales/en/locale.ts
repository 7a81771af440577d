export const locale: string = 'en-US';

export type LocaleStrings = typeof locale;
