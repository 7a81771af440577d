import type { ScheduleStrings } from '../en/schedule';

export const schedule: ScheduleStrings = {
  toastSaveFailed: "No se pudo guardar el cambio. Revisa tu conexión.",
  errorTitle: "No se pudo cargar tu agenda",
  errorBody: "Algo salió mal al cargar las citas. Revisa tu conexión e inténtalo de nuevo.",
  retryAction: "Reintentar",
};
