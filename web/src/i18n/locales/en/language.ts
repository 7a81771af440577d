export const language = {
  options: {
    en: 'English',
    ru: 'Russian',
    es: 'Spanish',
    pt: 'Portuguese',
    fr: 'French',
    de: 'German',
    uk: 'Ukrainian',
  },
  shortOptions: { en: 'Eng', ru: 'Rus', es: 'Esp', pt: 'Por', fr: 'Fre', de: 'Ger', uk: 'Ukr' },
};

export type LanguageStrings = typeof language;
