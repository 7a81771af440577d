import type { ScheduleStrings } from '../en/schedule';

export const schedule: ScheduleStrings = {
  toastSaveFailed: "Não foi possível salvar a alteração. Verifique sua conexão.",
  errorTitle: "Não foi possível carregar sua agenda",
  errorBody: "Algo deu errado ao buscar os atendimentos. Verifique sua conexão e tente novamente.",
  retryAction: "Tentar novamente",
};
