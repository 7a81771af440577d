import type { ErrorsStrings } from '../en/errors';

export const errors: ErrorsStrings = {
  authNoSession: 'La connexion n’a pas abouti. Demandez un nouveau lien.',
  authPkceExpired: 'Ce lien de connexion est périmé. Demandez-en un nouveau.',
  loadDataFailed: "Impossible de charger les clients ou les séances.",
};
