import type { CallbackStrings } from '../en/callback';

export const callback: CallbackStrings = {
  pageTitle: 'Вход в Vantor',
  signingIn: 'Выполняем вход',
  loading: 'Завершаем вход.',
  done: 'Готово. Возвращаемся в Vantor.',
  errorTitle: 'Вход не завершён',
  setupError: 'Vantor ещё не настроен.',
  confirmTitle: 'Продолжить с этим аккаунтом?',
  confirmBody: (email: string) =>
    `Эта ссылка выполняет вход как ${email}. Продолжайте, только если это ваш аккаунт.`,
  confirmContinue: 'Продолжить',
  confirmCancel: 'Отмена',
};
