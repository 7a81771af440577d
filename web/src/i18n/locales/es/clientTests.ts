import type { ClientTestsStrings } from '../en/clientTests';

export const clientTests: ClientTestsStrings = {
  claimedToast: {
    one: '{count} cliente añadido desde los enlaces de tests',
    many: '{count} clientes añadidos desde los enlaces de tests',
    other: '{count} clientes añadidos desde los enlaces de tests',
  },
};
