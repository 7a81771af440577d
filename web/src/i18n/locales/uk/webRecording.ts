import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {
  modeTitle: "Де відбувається сесія?",
  modeBody: "У кабінеті: покладіть телефон або ноутбук між вами. Онлайн: виберіть вкладку з дзвінком і ввімкніть звук вкладки, краще в навушниках.",
  modeOnline: "Онлайн",
  modeRoom: "У кабінеті",
  signOutDiscardConfirm: "Запис у цьому браузері не завантажено. Під час виходу його буде видалено з цього комп’ютера. Все одно вийти?",
  keepTabOpen: "Не закривайте вкладку, доки завантаження не завершиться. Якщо закрити її, завантаження зупиниться.",
  unsentTitle: "Запис у цьому браузері не завантажено",
  unsentUpload: "Завантажити",
  unsentDiscard: "Видалити",
};
