import type { ClientTestsStrings } from '../en/clientTests';

export const clientTests: ClientTestsStrings = {
  claimedToast: {
    one: '{count} клієнта додано за посиланнями на тести',
    few: '{count} клієнти додано за посиланнями на тести',
    many: '{count} клієнтів додано за посиланнями на тести',
    other: '{count} клієнта додано за посиланнями на тести',
  },
};
