import type { ScheduleStrings } from '../en/schedule';

export const schedule: ScheduleStrings = {
  toastSaveFailed: "Не удалось сохранить изменение. Проверьте подключение.",
  errorTitle: "Не удалось загрузить расписание",
  errorBody: "При загрузке встреч что-то пошло не так. Проверьте подключение и попробуйте снова.",
  retryAction: "Повторить",
};
