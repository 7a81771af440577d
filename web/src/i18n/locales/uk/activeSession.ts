import type { ActiveSessionStrings } from '../en/activeSession';

export const activeSession: ActiveSessionStrings = {
  shortRecordingSave: 'Зберегти',
  shortRecordingDelete: 'Видалити',
  pickClient: 'Вибрати',
  pickClientFor: (clientName: string) => `Віднести цю сесію до клієнта ${clientName}`,
  selectClient: 'Вибрати клієнта',
  assignClientFailed: 'Не вдалося прив’язати клієнта до цього запису. Спробуйте ще раз.',
  shortRecordingTitle: 'Запис закороткий',
  shortRecordingBody: (duration: string) => `Тривалість запису — ${duration}. Зазвичай цього замало для корисного підсумку. Збережіть його, лише якщо в ньому є важливий фрагмент.`,
};
