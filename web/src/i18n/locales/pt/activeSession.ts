import type { ActiveSessionStrings } from '../en/activeSession';

export const activeSession: ActiveSessionStrings = {
  shortRecordingSave: 'Salvar',
  shortRecordingDelete: 'Excluir',
  pickClient: 'Escolher',
  pickClientFor: (clientName: string) => `Atribuir esta sessão a ${clientName}`,
  selectClient: 'Escolher cliente',
  assignClientFailed: 'Não foi possível associar o cliente a esta gravação. Tente novamente.',
  shortRecordingTitle: 'A gravação é curta demais',
  shortRecordingBody: (duration: string) => `Esta gravação tem ${duration}. Geralmente é pouco para um resumo útil. Salve-a apenas se tiver um trecho importante.`,
};
