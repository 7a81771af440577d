import type { AccountLoadErrorStrings } from '../en/accountLoadError';

export const accountLoadError: AccountLoadErrorStrings = {
  title: 'Не удалось загрузить аккаунт',
  body: 'Проверьте подключение и попробуйте ещё раз.',
  retry: 'Попробовать снова',
  signOut: 'Выйти',
};
