import type { ScheduleStrings } from '../en/schedule';

export const schedule: ScheduleStrings = {
  toastSaveFailed: "Не вдалося зберегти зміну. Перевірте з’єднання.",
  errorTitle: "Не вдалося завантажити розклад",
  errorBody: "Під час завантаження зустрічей щось пішло не так. Перевірте з’єднання та спробуйте ще раз.",
  retryAction: "Повторити",
};
