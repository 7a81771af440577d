import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Reintentar',
    recordingSafe: 'La grabación está a salvo en este ordenador y se subirá sola.',
    etaLeftSeconds: (n: number) => `quedan ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `quedan ≈ ${n} min`,
    etaUsualMinutes: (n: number) => `normalmente ≈ ${n} min`,
  },
  waitTour: {
    recapReady: (name: string) => `El análisis está listo: resumen de ${name}`,
    nextSession: (name: string) => `Próxima sesión con ${name}`,
  },
  dialog: {
    inputLabel: 'Pregunta para Vaxo',
    send: 'Enviar',
    stop: 'Detener respuesta',
    writing: 'Escribiendo la respuesta…',
    errorGeneric: 'No se pudo responder. Inténtalo de nuevo.',
    errorTranscript: 'La transcripción aún no está lista.',
    errorNoSessions: 'Este cliente aún no tiene sesiones.',
    stopped: 'Detenido',
    hypothesis: 'hipótesis',
    hypothesisHint: 'Una interpretación, no algo dicho en la sesión.',
    doubted: 'difiere de la cita',
    doubtedHint: 'La cita dice otra cosa. Compruébalo antes de confiar en ello.',
    source: (n: number) => `Fuente ${n}`,
    more: (n: number) => `${n} más`,
    less: 'Mostrar menos',
    deleted: 'Diálogo eliminado',
    deleteFailed: 'No se pudo eliminar el diálogo',
    pickClient: 'Elige un cliente: escribe @ y un nombre, o usa el selector de arriba. Para ver lo que Vaxo sabe hacer, pregunta «qué sabes hacer».',
  },
};
