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
  dialog: {
    inputLabel: 'Питання для Vaxo',
    send: 'Надіслати',
    stop: 'Зупинити відповідь',
    writing: 'Пишу відповідь…',
    errorGeneric: 'Не вдалося відповісти. Спробуйте ще раз.',
    errorTranscript: 'Розшифровка ще не готова.',
    errorNoSessions: 'У цього клієнта ще немає сесій.',
    stopped: 'Зупинено',
    hypothesis: 'гіпотеза',
    hypothesisHint: 'Інтерпретація, а не слова із сесії.',
    doubted: 'розходиться з цитатою',
    doubtedHint: 'У цитаті сказано інакше. Перевірте, перш ніж спиратися.',
    source: (n: number) => `Джерело ${n}`,
    more: (n: number) => `Ще ${n}`,
    less: 'Згорнути',
    deleted: 'Діалог видалено',
    deleteFailed: 'Не вдалося видалити діалог',
    pickClient: 'Оберіть клієнта: наберіть @ та ім\'я або оберіть угорі. Щоб дізнатися, що вміє Vaxo, спитайте «що ти вмієш».',
  },
};
