import type { LanguageStrings } from '../en/language';

export const language: LanguageStrings = {
  options: {
    en: 'Englisch',
    ru: 'Russisch',
    es: 'Spanisch',
    pt: 'Portugiesisch',
    fr: 'Französisch',
    de: 'Deutsch',
    uk: 'Ukrainisch',
  },
  shortOptions: { en: 'Eng', ru: 'Rus', es: 'Spa', pt: 'Por', fr: 'Fra', de: 'Deu', uk: 'Ukr' },
};
