import type { ClientTestsStrings } from '../en/clientTests';

export const clientTests: ClientTestsStrings = {
  claimedToast: {
    one: '{count} client ajouté depuis les liens de tests',
    many: '{count} de clients ajoutés depuis les liens de tests',
    other: '{count} clients ajoutés depuis les liens de tests',
  },
};
