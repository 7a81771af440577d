import type { LanguageStrings } from '../en/language';

export const language: LanguageStrings = {
  options: {
    en: 'Английский',
    ru: 'Русский',
    es: 'Испанский',
    pt: 'Португальский',
    fr: 'Французский',
    de: 'Немецкий',
    uk: 'Украинский',
  },
  shortOptions: { en: 'Анг', ru: 'Рус', es: 'Исп', pt: 'Пор', fr: 'Фра', de: 'Нем', uk: 'Укр' },
};
