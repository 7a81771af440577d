import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {
  modeTitle: "Где проходит сессия?",
  modeBody: "В кабинете: положите телефон или ноутбук между вами. Онлайн: выберите вкладку со звонком и включите звук вкладки, лучше в наушниках.",
  modeOnline: "Онлайн",
  modeRoom: "В кабинете",
  signOutDiscardConfirm: "Запись в этом браузере не загружена. При выходе она будет удалена с этого компьютера. Всё равно выйти?",
  keepTabOpen: "Не закрывайте вкладку, пока загрузка не закончится. Если закрыть её, загрузка остановится.",
  unsentTitle: "Запись в этом браузере не загружена",
  unsentUpload: "Загрузить",
  unsentDiscard: "Удалить",
};
