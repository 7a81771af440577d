import type { MainStrings } from '../en/main';
import type { PluralForms } from '@/i18n/types';

export const main: MainStrings = {
  clientPicker: {
    select: "Choisir",
    pickFor: (name: string) => `Choisir ${name}`,
    search: "Rechercher des clients",
    addClient: "Ajouter un client",
    namePlaceholder: "Nom du client",
    addAndSelect: "Ajouter et choisir",
    empty: "Aucun client pour l’instant",
    close: "Fermer",
    otherClient: "Autre client",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: "Enregistrement désactivé : pas d’accès au micro ni au son de l’appel",
    microphone: "Enregistrement désactivé : pas d’accès au micro",
    screen: "Enregistrement désactivé : pas d’accès au son de l’appel",
    fix: "Corriger",
    restart: "Redémarrer Vantor",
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
          title: "Alertes de résumé prêt",
          description: "Être averti quand le résumé d’une séance est prêt",
          notificationTitle: "Résumé de séance prêt",
          notificationBody: "Votre brouillon est prêt à être relu.",
          toastTitle: "Le résumé est prêt",
          open: "Ouvrir",
          readyFor: (name: string) => `Prêt pour ${name}`,
          groupTitle: (count: number) => (count === 1 ? "1 résumé est prêt" : `${count} résumés sont prêts`),
          show: "Afficher",
          readyAgreements: { one: '{count} engagement', many: '{count} d’engagements', other: '{count} engagements' } as PluralForms,
          readyTopics: { one: '{count} sujet', many: '{count} de sujets', other: '{count} sujets' } as PluralForms,
        },
      },
    },
    signOut: 'Se déconnecter',
    signOutEverywhereFailed:
      'Vous êtes déconnecté ici, mais Vantor n’a pas pu déconnecter vos autres appareils. Réessayez une fois en ligne.',
  },
  fallbacks: {
    signedInAs: (email: string) => `Connecté en tant que ${email}`,
  },
};
