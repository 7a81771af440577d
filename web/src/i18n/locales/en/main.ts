import type { PluralForms } from '@/i18n/types';

export const main = {
  clientPicker: {
    select: "Select",
    pickFor: (name: string) => `Select ${name}`,
    search: "Search clients",
    addClient: "Add client",
    namePlaceholder: "Client name",
    addAndSelect: "Add and select",
    empty: "No clients yet",
    close: "Close",
    otherClient: "Other client",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: 'Recording is off: no microphone or call audio access',
    microphone: 'Recording is off: no microphone access',
    screen: 'Recording is off: no call audio access',
    fix: 'Fix',
    restart: 'Restart Vantor',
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
          title: "Summary ready alerts",
          description: "Get notified when a session summary finishes generating",
          notificationTitle: "Session summary ready",
          notificationBody: "Your draft is ready to review.",
          toastTitle: "Summary is ready",
          open: "Open",
          readyFor: (name: string) => `Ready for ${name}`,
          groupTitle: (count: number) => (count === 1 ? "1 summary is ready" : `${count} summaries are ready`),
          show: "Show",
          readyAgreements: { one: '{count} agreement', other: '{count} agreements' } as PluralForms,
          readyTopics: { one: '{count} topic', other: '{count} topics' } as PluralForms,
        },
      },
    },
    signOut: 'Sign out',
    signOutEverywhereFailed:
      "Signed out here, but Vantor could not sign out your other devices. Try again when you're online.",
  },
  fallbacks: {
    signedInAs: (email: string) => `Signed in as ${email}`,
  },
};

export type MainStrings = typeof main;
