import type { RecordingBackgroundStrings } from '../en/recordingBackground';
import type { PluralForms } from '@/i18n/types';

export const recordingBackground: RecordingBackgroundStrings = {
  uploadingToCloud: 'Ouvindo sua gravação…',
  cancel: 'Cancelar',
  open: 'Abrir',
  savedPreparing: 'Escrevendo o resumo…',
  retry: 'Tentar de novo',
  delete: 'Excluir',
  failedTitle: 'Não foi possível enviar a gravação',
  offlineTitle: 'Não foi possível enviar — verifique sua conexão',
  serverIssueTitle: 'Envio pausado do nosso lado',
  serverIssueBody: 'A gravação está segura neste computador. Vamos enviá-la automaticamente assim que nossos servidores se recuperarem.',
  noClient: 'Sem cliente',
  cancelled: 'Gravação excluída',
  undo: 'Desfazer',
  deleteFailed: 'Não foi possível excluir a gravação. Tente novamente.',
  cancelUnavailable: 'A sessão já está salva. Abra-a para excluí-la.',
  cancelDeleteFailed: 'Ainda não foi possível excluir a gravação. Ela ficará neste computador e tentaremos de novo.',
  signInAgainTitle: 'Entre novamente para enviar',
  signInAgain: { one: '{count} gravação está aguardando neste computador e será enviada assim que você entrar.', many: '{count} de gravações estão aguardando neste computador e serão enviadas assim que você entrar.', other: '{count} gravações estão aguardando neste computador e serão enviadas assim que você entrar.' } as PluralForms,
  waitingForSignInTitle: 'Gravações salvas neste computador',
  waitingForSignInCount: { one: '{count} gravação está segura aqui e será enviada assim que você entrar.', many: '{count} de gravações estão seguras aqui e serão enviadas assim que você entrar.', other: '{count} gravações estão seguras aqui e serão enviadas assim que você entrar.' } as PluralForms,
};
