import type { CallbackStrings } from '../en/callback';

export const callback: CallbackStrings = {
  pageTitle: 'Вхід у Vantor',
  signingIn: 'Виконуємо вхід',
  loading: 'Завершуємо вхід.',
  done: 'Готово. Повертаємося у Vantor.',
  errorTitle: 'Вхід не завершено',
  setupError: 'Vantor ще не налаштовано.',
  confirmTitle: 'Продовжити з цим акаунтом?',
  confirmBody: (email: string) =>
    `Це посилання виконує вхід як ${email}. Продовжуйте, лише якщо це ваш акаунт.`,
  confirmContinue: 'Продовжити',
  confirmCancel: 'Скасувати',
};
