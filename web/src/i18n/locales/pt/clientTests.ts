import type { ClientTestsStrings } from '../en/clientTests';

export const clientTests: ClientTestsStrings = {
  claimedToast: {
    one: '{count} cliente adicionado pelos links de testes',
    many: '{count} clientes adicionados pelos links de testes',
    other: '{count} clientes adicionados pelos links de testes',
  },
};
