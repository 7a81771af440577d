import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'Escuchando tu grabación…',
  cancel: 'Cancelar',
  open: 'Abrir',
  savedPreparing: 'Escribiendo el resumen…',
  retry: 'Reintentar',
  delete: 'Eliminar',
  failedTitle: 'No se pudo subir la grabación',
  offlineTitle: 'No se pudo subir: revisa tu conexión',
  serverIssueTitle: 'Subida en pausa por nuestra parte',
  serverIssueBody: 'La grabación está a salvo en este ordenador. La subiremos automáticamente en cuanto nuestros servidores se recuperen.',
  noClient: 'Sin cliente',
  cancelled: 'Grabación eliminada',
  undo: 'Deshacer',
  deleteFailed: 'No se pudo eliminar la grabación. Inténtalo de nuevo.',
  cancelUnavailable: 'La sesión ya está guardada. Ábrela para eliminarla.',
  cancelDeleteFailed: 'Aún no se pudo eliminar la grabación. Se quedará en este ordenador y lo volveremos a intentar.',
  signInAgainTitle: 'Vuelve a iniciar sesión para subir',
  signInAgain: { one: '{count} grabación espera en este ordenador y se subirá en cuanto inicies sesión.', many: '{count} de grabaciones esperan en este ordenador y se subirán en cuanto inicies sesión.', other: '{count} grabaciones esperan en este ordenador y se subirán en cuanto inicies sesión.' } as PluralForms,
  waitingForSignInTitle: 'Grabaciones guardadas en este ordenador',
  waitingForSignInCount: { one: '{count} grabación está a salvo aquí y se subirá en cuanto inicies sesión.', many: '{count} de grabaciones están a salvo aquí y se subirán en cuanto inicies sesión.', other: '{count} grabaciones están a salvo aquí y se subirán en cuanto inicies sesión.' } as PluralForms,
};
