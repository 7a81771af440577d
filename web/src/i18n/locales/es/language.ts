import type { LanguageStrings } from '../en/language';

export const language: LanguageStrings = {
  options: {
    en: 'Inglés',
    ru: 'Ruso',
    es: 'Español',
    pt: 'Portugués',
    fr: 'Francés',
    de: 'Alemán',
    uk: 'Ucraniano',
  },
  shortOptions: { en: 'Ing', ru: 'Rus', es: 'Esp', pt: 'Por', fr: 'Fra', de: 'Ale', uk: 'Ucr' },
};
