import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'Слушаю вашу запись…',
  cancel: 'Отменить',
  open: 'Открыть',
  savedPreparing: 'Пишу резюме…',
  retry: 'Повторить',
  delete: 'Удалить',
  failedTitle: 'Не удалось загрузить запись',
  offlineTitle: 'Не удалось загрузить — проверьте подключение',
  serverIssueTitle: 'Загрузка приостановлена на нашей стороне',
  serverIssueBody: 'Запись в безопасности на этом компьютере. Мы загрузим её автоматически, как только наши серверы восстановятся.',
  noClient: 'Без клиента',
  cancelled: 'Запись удалена',
  undo: 'Отменить',
  deleteFailed: 'Не удалось удалить запись. Попробуйте ещё раз.',
  cancelUnavailable: 'Сессия уже сохранена. Откройте её, чтобы удалить.',
  cancelDeleteFailed: 'Пока не удалось удалить запись. Она останется на этом компьютере, попробуем снова.',
  signInAgainTitle: 'Войдите снова, чтобы загрузить',
  signInAgain: { one: '{count} запись ждёт на этом компьютере и загрузится, как только вы войдёте.', few: '{count} записи ждут на этом компьютере и загрузятся, как только вы войдёте.', many: '{count} записей ждут на этом компьютере и загрузятся, как только вы войдёте.', other: '{count} записи ждут на этом компьютере и загрузятся, как только вы войдёте.' } as PluralForms,
  waitingForSignInTitle: 'Записи сохранены на этом компьютере',
  waitingForSignInCount: { one: '{count} запись в сохранности и загрузится, как только вы войдёте.', few: '{count} записи в сохранности и загрузятся, как только вы войдёте.', many: '{count} записей в сохранности и загрузятся, как только вы войдёте.', other: '{count} записи в сохранности и загрузятся, как только вы войдёте.' } as PluralForms,
};
