import type { ActiveSessionStrings } from '../en/activeSession';

export const activeSession: ActiveSessionStrings = {
  shortRecordingSave: 'Garder',
  shortRecordingDelete: 'Supprimer',
  pickClient: 'Choisir',
  pickClientFor: (clientName: string) => `Attribuer cette séance à ${clientName}`,
  selectClient: 'Choisir un client',
  assignClientFailed: 'Impossible d’associer le client à cet enregistrement. Réessayez.',
  shortRecordingTitle: 'L’enregistrement est trop court',
  shortRecordingBody: (duration: string) => `Cet enregistrement dure ${duration}. C’est en général trop court pour un résumé utile. Ne l’enregistrez que s’il contient un passage important.`,
};
