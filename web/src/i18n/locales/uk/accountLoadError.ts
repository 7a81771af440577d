import type { AccountLoadErrorStrings } from '../en/accountLoadError';

export const accountLoadError: AccountLoadErrorStrings = {
  title: 'Не вдалося завантажити акаунт',
  body: 'Перевірте підключення і спробуйте ще раз.',
  retry: 'Спробувати знову',
  signOut: 'Вийти',
};
