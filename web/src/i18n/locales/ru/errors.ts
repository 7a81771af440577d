import type { ErrorsStrings } from '../en/errors';

export const errors: ErrorsStrings = {
  authNoSession: 'Вход не завершён. Запросите новую ссылку.',
  authPkceExpired: 'Эта ссылка для входа устарела. Запросите новую.',
  loadDataFailed: "Не удалось загрузить клиентов или сессии.",
};
