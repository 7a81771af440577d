import type { MainStrings } from '../en/main';
import type { PluralForms } from '@/i18n/types';

export const main: MainStrings = {
  clientPicker: {
    select: "Auswählen",
    pickFor: (name: string) => `${name} auswählen`,
    search: "Klient:innen suchen",
    addClient: "Klient:in hinzufügen",
    namePlaceholder: "Name",
    addAndSelect: "Hinzufügen und auswählen",
    empty: "Noch keine Klient:innen",
    close: "Schließen",
    otherClient: "Andere:r Klient:in",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: "Aufnahme aus: kein Zugriff auf Mikrofon und Anrufton",
    microphone: "Aufnahme aus: kein Mikrofonzugriff",
    screen: "Aufnahme aus: kein Zugriff auf den Anrufton",
    fix: "Beheben",
    restart: "Vantor neu starten",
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
          title: "Hinweise bei fertiger Zusammenfassung",
          description: "Benachrichtigen, wenn die Zusammenfassung einer Sitzung fertig ist",
          notificationTitle: "Sitzungszusammenfassung fertig",
          notificationBody: "Dein Entwurf ist bereit zur Durchsicht.",
          toastTitle: "Die Zusammenfassung ist fertig",
          open: "Öffnen",
          readyFor: (name: string) => `Fertig für ${name}`,
          groupTitle: (count: number) => (count === 1 ? "1 Zusammenfassung ist fertig" : `${count} Zusammenfassungen sind fertig`),
          show: "Anzeigen",
          readyAgreements: { one: '{count} Vereinbarung', other: '{count} Vereinbarungen' } as PluralForms,
          readyTopics: { one: '{count} Thema', other: '{count} Themen' } as PluralForms,
        },
      },
    },
    signOut: 'Abmelden',
    signOutEverywhereFailed:
      'Sie wurden hier abgemeldet, aber Vantor konnte Ihre anderen Geräte nicht abmelden. Versuchen Sie es erneut, wenn Sie online sind.',
  },
  fallbacks: {
    signedInAs: (email: string) => `Angemeldet als ${email}`,
  },
};
