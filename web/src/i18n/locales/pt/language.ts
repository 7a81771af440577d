import type { LanguageStrings } from '../en/language';

export const language: LanguageStrings = {
  options: {
    en: 'Inglês',
    ru: 'Russo',
    es: 'Espanhol',
    pt: 'Português',
    fr: 'Francês',
    de: 'Alemão',
    uk: 'Ucraniano',
  },
  shortOptions: { en: 'Ing', ru: 'Rus', es: 'Esp', pt: 'Por', fr: 'Fra', de: 'Ale', uk: 'Ucr' },
};
