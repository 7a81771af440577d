import type { MainStrings } from '../en/main';
import type { PluralForms } from '@/i18n/types';

export const main: MainStrings = {
  clientPicker: {
    select: "Выбрать",
    pickFor: (name: string) => `Выбрать: ${name}`,
    search: "Поиск клиентов",
    addClient: "Добавить клиента",
    namePlaceholder: "Имя клиента",
    addAndSelect: "Добавить и выбрать",
    empty: "Клиентов пока нет",
    close: "Закрыть",
    otherClient: "Другой клиент",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: "Запись недоступна: нет доступа к микрофону и звуку звонка",
    microphone: "Запись недоступна: нет доступа к микрофону",
    screen: "Запись недоступна: нет доступа к звуку звонка",
    fix: "Исправить",
    restart: "Перезапустить Vantor",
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
          title: "Уведомления о готовом резюме",
          description: "Сообщать, когда резюме сессии готово",
          notificationTitle: "Резюме сессии готово",
          notificationBody: "Черновик готов к просмотру.",
          toastTitle: "Резюме готово",
          open: "Открыть",
          readyFor: (name: string) => `Готово: ${name}`,
          groupTitle: (count: number) => `Готово резюме: ${count}`,
          show: "Показать",
          readyAgreements: { one: '{count} договорённость', few: '{count} договорённости', many: '{count} договорённостей', other: '{count} договорённости' } as PluralForms,
          readyTopics: { one: '{count} тема', few: '{count} темы', many: '{count} тем', other: '{count} темы' } as PluralForms,
        },
      },
    },
    signOut: 'Выйти',
    signOutEverywhereFailed:
      'Вы вышли здесь, но Vantor не смог выйти на других устройствах. Попробуйте снова, когда будете в сети.',
  },
  fallbacks: {
    signedInAs: (email: string) => `Вы вошли как ${email}`,
  },
};
