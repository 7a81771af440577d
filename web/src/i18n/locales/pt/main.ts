import type { MainStrings } from '../en/main';
import type { PluralForms } from '@/i18n/types';

export const main: MainStrings = {
  clientPicker: {
    select: "Selecionar",
    pickFor: (name: string) => `Selecionar ${name}`,
    search: "Buscar clientes",
    addClient: "Adicionar cliente",
    namePlaceholder: "Nome do cliente",
    addAndSelect: "Adicionar e selecionar",
    empty: "Ainda não há clientes",
    close: "Fechar",
    otherClient: "Outro cliente",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: "Gravação desativada: sem acesso ao microfone nem ao áudio da chamada",
    microphone: "Gravação desativada: sem acesso ao microfone",
    screen: "Gravação desativada: sem acesso ao áudio da chamada",
    fix: "Corrigir",
    restart: "Reiniciar o Vantor",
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
          title: "Avisos de resumo pronto",
          description: "Receba um aviso quando o resumo de uma sessão terminar de ser gerado",
          notificationTitle: "Resumo da sessão pronto",
          notificationBody: "Seu rascunho está pronto para revisão.",
          toastTitle: "O resumo está pronto",
          open: "Abrir",
          readyFor: (name: string) => `Pronto para ${name}`,
          groupTitle: (count: number) => (count === 1 ? "1 resumo pronto" : `${count} resumos prontos`),
          show: "Mostrar",
          readyAgreements: { one: '{count} combinado', many: '{count} de combinados', other: '{count} combinados' } as PluralForms,
          readyTopics: { one: '{count} tema', many: '{count} de temas', other: '{count} temas' } as PluralForms,
        },
      },
    },
    signOut: 'Sair',
    signOutEverywhereFailed:
      'Você saiu aqui, mas o Vantor não conseguiu encerrar a sessão nos seus outros dispositivos. Tente de novo quando estiver online.',
  },
  fallbacks: {
    signedInAs: (email: string) => `Conectado como ${email}`,
  },
};
