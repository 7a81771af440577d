import type { SectionTogglesStrings } from '../en/sectionToggles';

export const sectionToggles: SectionTogglesStrings = {
  schedule: {
    title: "Agenda",
    lead: "Sesiones, tiempo bloqueado y solicitudes de clientes en un solo calendario.",
    b1: "Ve la semana de un vistazo y mueve las sesiones arrastrándolas.",
    b2: "Repite sesiones cada semana, cada dos semanas o con tu propia regla.",
    b3: "Los clientes piden un hueco libre en tu página y tú confirmas cada solicitud.",
    b4: "Añade tus sesiones a Google Calendar o Apple Calendar.",
    turnOn: "Activar la agenda",
    turnOffTitle: "¿Desactivar la agenda?",
    turnOffBody: "La pestaña Agenda y las reservas en línea desaparecen. Tus citas se conservan y vuelven cuando la actives de nuevo.",
    turnOff: "Desactivar",
    saveFailed: "No se pudo guardar el ajuste. Inténtalo de nuevo.",
    callout: "Un cliente reservó en línea. Espera tu confirmación",
    sample1: "María",
    sample2: "Álex",
    sample3: "Lucía",
    sample4: "Tomás",
    switchAria: "Agenda",
  },
};
