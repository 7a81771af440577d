import type { ErrorsStrings } from '../en/errors';

export const errors: ErrorsStrings = {
  authNoSession: 'El inicio de sesión no terminó. Solicita un enlace nuevo.',
  authPkceExpired: 'Este enlace de acceso está desactualizado. Solicita uno nuevo.',
  loadDataFailed: "No se pudieron cargar los clientes o las sesiones.",
};
