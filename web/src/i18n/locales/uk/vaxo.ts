import type { VaxoStrings } from '../en/vaxo';
import { ukGenitive, ukInstrumental } from '@/i18n/declension';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Повторити',
    recordingSafe: 'Запис у безпеці на цьому комп’ютері й завантажиться сам.',
    etaLeftSeconds: (n: number) => `залишилось ≈ ${n} с`,
    etaLeftMinutes: (n: number) => `залишилось ≈ ${n} хв`,
    etaUsualMinutes: (n: number) => `зазвичай ≈ ${n} хв`,
  },
  waitTour: {
    recapReady: (name: string) => `Аналіз готовий: підсумки для ${ukGenitive(name)}`,
    nextSession: (name: string) => `Наступна сесія з ${ukInstrumental(name)}`,
  },
};
