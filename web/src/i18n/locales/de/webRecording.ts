import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {
  modeTitle: "Wo findet die Sitzung statt?",
  modeBody: "In der Praxis: Legen Sie Telefon oder Laptop zwischen sich. Online: Wählen Sie den Tab des Anrufs und schalten Sie den Tab-Ton ein, am besten mit Kopfhörern.",
  modeOnline: "Online",
  modeRoom: "In der Praxis",
  signOutDiscardConfirm: "Eine Aufnahme in diesem Browser wurde nicht hochgeladen. Beim Abmelden wird sie von diesem Computer gelöscht. Trotzdem abmelden?",
  keepTabOpen: "Lassen Sie diesen Tab offen, bis das Hochladen fertig ist. Wenn Sie ihn schließen, stoppt das Hochladen.",
  unsentTitle: "Eine Aufnahme in diesem Browser wurde nicht hochgeladen",
  unsentUpload: "Hochladen",
  unsentDiscard: "Löschen",
};
