import type { LanguageStrings } from '../en/language';

export const language: LanguageStrings = {
  options: {
    en: 'Anglais',
    ru: 'Russe',
    es: 'Espagnol',
    pt: 'Portugais',
    fr: 'Français',
    de: 'Allemand',
    uk: 'Ukrainien',
  },
  shortOptions: { en: 'Ang', ru: 'Rus', es: 'Esp', pt: 'Por', fr: 'Fra', de: 'All', uk: 'Ukr' },
};
