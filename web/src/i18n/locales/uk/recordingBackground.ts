import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'Слухаю ваш запис…',
  cancel: 'Скасувати',
  open: 'Відкрити',
  savedPreparing: 'Пишу резюме…',
  retry: 'Повторити',
  delete: 'Видалити',
  failedTitle: 'Не вдалося завантажити запис',
  offlineTitle: 'Не вдалося завантажити — перевірте з’єднання',
  serverIssueTitle: 'Завантаження призупинено з нашого боку',
  serverIssueBody: 'Запис у безпеці на цьому комп’ютері. Ми завантажимо його автоматично, щойно наші сервери відновляться.',
  noClient: 'Без клієнта',
  cancelled: 'Запис видалено',
  undo: 'Скасувати',
  deleteFailed: 'Не вдалося видалити запис. Спробуйте ще раз.',
  cancelUnavailable: 'Сесію вже збережено. Відкрийте її, щоб видалити.',
  cancelDeleteFailed: 'Поки не вдалося видалити запис. Він залишиться на цьому комп’ютері, спробуємо знову.',
  signInAgainTitle: 'Увійдіть знову, щоб завантажити',
  signInAgain: { one: '{count} запис чекає на цьому комп’ютері й завантажиться, щойно ви ввійдете.', few: '{count} записи чекають на цьому комп’ютері й завантажаться, щойно ви ввійдете.', many: '{count} записів чекають на цьому комп’ютері й завантажаться, щойно ви ввійдете.', other: '{count} запису чекають на цьому комп’ютері й завантажаться, щойно ви ввійдете.' } as PluralForms,
  waitingForSignInTitle: 'Записи збережено на цьому комп’ютері',
  waitingForSignInCount: { one: '{count} запис у безпеці й завантажиться, щойно ви ввійдете.', few: '{count} записи в безпеці й завантажаться, щойно ви ввійдете.', many: '{count} записів у безпеці й завантажаться, щойно ви ввійдете.', other: '{count} запису в безпеці й завантажаться, щойно ви ввійдете.' } as PluralForms,
};
