import type { ScheduleStrings } from '../en/schedule';

export const schedule: ScheduleStrings = {
  toastSaveFailed: "Impossible d’enregistrer la modification. Vérifiez votre connexion.",
  errorTitle: "Impossible de charger votre agenda",
  errorBody: "Un problème est survenu lors du chargement des rendez-vous. Vérifiez votre connexion et réessayez.",
  retryAction: "Réessayer",
};
