import type { LanguageStrings } from '../en/language';

export const language: LanguageStrings = {
  options: {
    en: 'Англійська',
    ru: 'Російська',
    es: 'Іспанська',
    pt: 'Португальська',
    fr: 'Французька',
    de: 'Німецька',
    uk: 'Українська',
  },
  shortOptions: { en: 'Анг', ru: 'Рос', es: 'Ісп', pt: 'Пор', fr: 'Фра', de: 'Нім', uk: 'Укр' },
};
