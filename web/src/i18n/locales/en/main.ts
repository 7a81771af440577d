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
  permissionBanner: {},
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
  clientOps: {
    signInFirst: "Sign in to continue.",
    created: "Client created.",
    createdNoAvatar: "Client created, but the avatar could not be saved.",
    updated: "Client updated.",
    updatedNoAvatar: "Client updated, but the avatar could not be saved.",
    saveFailed: "Could not save client.",
    rlsRefused: "Could not create a client for this account.",
    nameRequired: "Enter a client name.",
    countryCode: "Country code must be ISO alpha-2, for example PT or US.",
    archived: "Client archived.",
    restored: "Client restored.",
    exampleDeleted: "Example deleted.",
    deleteFailed: "Could not delete client. Try again.",
    deleteProcessing: "This client has sessions that are still processing. Wait for them to finish or delete them first.",
    deleted: "Client deleted.",
    reorderFailed: "Could not save client order. Reverted.",
    sessionDeleted: "Session deleted.",
    sessionDeleteFailed: "Could not delete the session. Try again.",
  },
};

export type MainStrings = typeof main;
