import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {
  modeTitle: "Onde é a sessão?",
  modeBody: "No consultório: coloque o celular ou o notebook entre vocês. On-line: escolha a aba da chamada e ative o áudio da aba, de preferência com fones.",
  modeOnline: "On-line",
  modeRoom: "No consultório",
  signOutDiscardConfirm: "Uma gravação neste navegador não foi enviada. Sair a apaga deste computador. Sair mesmo assim?",
  keepTabOpen: "Mantenha esta aba aberta até o envio terminar. Fechá-la interrompe o envio.",
  unsentTitle: "Uma gravação neste navegador não foi enviada",
  unsentUpload: "Enviar",
  unsentDiscard: "Excluir",
};
