import type { ClientTestsStrings } from '../en/clientTests';

export const clientTests: ClientTestsStrings = {
  claimedToast: {
    one: '{count} клиент добавлен по ссылкам на тесты',
    few: '{count} клиента добавлено по ссылкам на тесты',
    many: '{count} клиентов добавлено по ссылкам на тесты',
    other: '{count} клиента добавлено по ссылкам на тесты',
  },
};
