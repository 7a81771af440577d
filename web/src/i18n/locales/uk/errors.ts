import type { ErrorsStrings } from '../en/errors';

export const errors: ErrorsStrings = {
  authNoSession: 'Вхід не завершено. Запросіть нове посилання.',
  authPkceExpired: 'Це посилання для входу застаріло. Запросіть нове.',
  loadDataFailed: "Не вдалося завантажити клієнтів або сесії.",
};
