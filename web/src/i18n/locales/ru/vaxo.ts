import type { VaxoStrings } from '../en/vaxo';
import { ruGenitive, ruInstrumental } from '@/i18n/declension';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Повторить',
    recordingSafe: 'Запись в безопасности на этом компьютере и загрузится сама.',
    etaLeftSeconds: (n: number) => `осталось ≈ ${n} с`,
    etaLeftMinutes: (n: number) => `осталось ≈ ${n} мин`,
    etaUsualMinutes: (n: number) => `обычно ≈ ${n} мин`,
  },
  waitTour: {
    recapReady: (name: string) => `Анализ готов: итоги для ${ruGenitive(name)}`,
    nextSession: (name: string) => `Следующая сессия с ${ruInstrumental(name)}`,
  },
};
