import type { ActiveSessionStrings } from '../en/activeSession';

export const activeSession: ActiveSessionStrings = {
  shortRecordingSave: 'Сохранить',
  shortRecordingDelete: 'Удалить',
  pickClient: 'Выбрать',
  pickClientFor: (clientName: string) => `Отнести эту сессию к клиенту ${clientName}`,
  selectClient: 'Выбрать клиента',
  assignClientFailed: 'Не удалось привязать клиента к этой записи. Попробуйте ещё раз.',
  shortRecordingTitle: 'Запись слишком короткая',
  shortRecordingBody: (duration: string) => `Длительность записи — ${duration}. Обычно этого мало для полезного итога. Сохраните её, только если в ней есть важный фрагмент.`,
};
