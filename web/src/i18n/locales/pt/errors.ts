import type { ErrorsStrings } from '../en/errors';

export const errors: ErrorsStrings = {
  authNoSession: 'O login não foi concluído. Peça um novo link.',
  authPkceExpired: 'Este link de acesso está desatualizado. Peça um novo.',
  loadDataFailed: "Não foi possível carregar os clientes ou as sessões.",
};
