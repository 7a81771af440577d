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
  dialog: {
    inputLabel: 'Вопрос для Vaxo',
    send: 'Отправить',
    stop: 'Остановить ответ',
    writing: 'Пишу ответ…',
    errorGeneric: 'Не удалось ответить. Попробуйте ещё раз.',
    errorTranscript: 'Расшифровка ещё не готова.',
    errorNoSessions: 'У этого клиента пока нет сессий.',
    stopped: 'Остановлено',
    hypothesis: 'гипотеза',
    hypothesisHint: 'Интерпретация, а не слова из сессии.',
    doubted: 'расходится с цитатой',
    doubtedHint: 'В цитате сказано иначе. Проверьте, прежде чем опираться.',
    source: (n: number) => `Источник ${n}`,
    more: (n: number) => `Ещё ${n}`,
    less: 'Свернуть',
    deleted: 'Диалог удалён',
    deleteFailed: 'Не удалось удалить диалог',
    pickClient: 'Выберите клиента: наберите @ и имя или выберите вверху. Чтобы узнать, что умеет Vaxo, спросите «что ты умеешь».',
  },
};
