import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {
  modeTitle: "¿Dónde es la sesión?",
  modeBody: "En la consulta: pon el teléfono o el portátil entre vosotros. En línea: elige la pestaña de la llamada y activa su audio, mejor con auriculares.",
  modeOnline: "En línea",
  modeRoom: "En la consulta",
  signOutDiscardConfirm: "Hay una grabación en este navegador que no se ha subido. Cerrar sesión la borra de este ordenador. ¿Cerrar sesión de todos modos?",
  keepTabOpen: "Mantén esta pestaña abierta hasta que termine la subida. Si la cierras, la subida se detiene.",
  unsentTitle: "Hay una grabación en este navegador sin subir",
  unsentUpload: "Subir",
  unsentDiscard: "Eliminar",
};
