import type { ErrorsStrings } from '../en/errors';

export const errors: ErrorsStrings = {
  authNoSession: 'Die Anmeldung wurde nicht abgeschlossen. Fordern Sie einen neuen Link an.',
  authPkceExpired: 'Dieser Anmeldelink ist veraltet. Fordern Sie einen neuen an.',
  loadDataFailed: "Klienten oder Sitzungen konnten nicht geladen werden.",
};
