import type { MainStrings } from '../en/main';
import type { PluralForms } from '@/i18n/types';

export const main: MainStrings = {
  clientPicker: {
    select: "Elegir",
    pickFor: (name: string) => `Elegir a ${name}`,
    search: "Buscar clientes",
    addClient: "Añadir cliente",
    namePlaceholder: "Nombre del cliente",
    addAndSelect: "Añadir y elegir",
    empty: "Aún no hay clientes",
    close: "Cerrar",
    otherClient: "Otro cliente",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: "Grabación desactivada: sin acceso al micrófono ni al audio de la llamada",
    microphone: "Grabación desactivada: sin acceso al micrófono",
    screen: "Grabación desactivada: sin acceso al audio de la llamada",
    fix: "Solucionar",
    restart: "Reiniciar Vantor",
  },
  autostartNudge: {},
  sidebar: {},
  nav: {},
  clients: {},
  sessions: {},
  comingSoon: {},
  upload: {},
  accountMenu: {},
  commandPalette: {},
  settings: {
    preferences: {
      general: {
        noteReady: {
          title: "Avisos de resumen listo",
          description: "Recibe un aviso cuando termine de generarse el resumen de una sesión",
          notificationTitle: "Resumen de la sesión listo",
          notificationBody: "Tu borrador está listo para revisar.",
          toastTitle: "El resumen está listo",
          open: "Abrir",
          readyFor: (name: string) => `Listo para ${name}`,
          groupTitle: (count: number) => (count === 1 ? "1 resumen listo" : `${count} resúmenes listos`),
          show: "Mostrar",
          readyAgreements: { one: '{count} acuerdo', many: '{count} de acuerdos', other: '{count} acuerdos' } as PluralForms,
          readyTopics: { one: '{count} tema', many: '{count} de temas', other: '{count} temas' } as PluralForms,
        },
      },
    },
    signOut: 'Cerrar sesión',
    signOutEverywhereFailed:
      'Se cerró la sesión aquí, pero Vantor no pudo cerrarla en tus otros dispositivos. Inténtalo de nuevo cuando tengas conexión.',
  },
  fallbacks: {
    signedInAs: (email: string) => `Sesión iniciada como ${email}`,
  },
};
