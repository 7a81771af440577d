import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {
  modeTitle: "Où a lieu la séance ?",
  modeBody: "Au cabinet : posez le téléphone ou l’ordinateur entre vous. En ligne : choisissez l’onglet de l’appel et activez son audio, de préférence avec un casque.",
  modeOnline: "En ligne",
  modeRoom: "Au cabinet",
  signOutDiscardConfirm: "Un enregistrement de ce navigateur n’a pas été envoyé. Se déconnecter le supprime de cet ordinateur. Se déconnecter quand même ?",
  keepTabOpen: "Gardez cet onglet ouvert jusqu’à la fin de l’envoi. Le fermer arrête l’envoi.",
  unsentTitle: "Un enregistrement de ce navigateur n’a pas été envoyé",
  unsentUpload: "Envoyer",
  unsentDiscard: "Supprimer",
};
