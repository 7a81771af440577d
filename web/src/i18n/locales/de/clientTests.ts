import type { ClientTestsStrings } from '../en/clientTests';

export const clientTests: ClientTestsStrings = {
  claimedToast: {
    one: '{count} Klient über Testlinks hinzugefügt',
    other: '{count} Klienten über Testlinks hinzugefügt',
  },
};
