import type { ActiveSessionStrings } from '../en/activeSession';

export const activeSession: ActiveSessionStrings = {
  shortRecordingSave: 'Guardar',
  shortRecordingDelete: 'Eliminar',
  pickClient: 'Elegir',
  pickClientFor: (clientName: string) => `Asignar esta sesión a ${clientName}`,
  selectClient: 'Elegir cliente',
  assignClientFailed: 'No se pudo asignar el cliente a esta grabación. Inténtalo de nuevo.',
  shortRecordingTitle: 'La grabación es demasiado corta',
  shortRecordingBody: (duration: string) => `Esta grabación dura ${duration}. Suele ser demasiado poco para un resumen útil. Guárdala solo si contiene un fragmento importante.`,
};
