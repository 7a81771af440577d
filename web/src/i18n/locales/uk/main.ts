import type { MainStrings } from '../en/main';
import type { PluralForms } from '@/i18n/types';

export const main: MainStrings = {
  clientPicker: {
    select: "Обрати",
    pickFor: (name: string) => `Обрати: ${name}`,
    search: "Пошук клієнтів",
    addClient: "Додати клієнта",
    namePlaceholder: "Ім’я клієнта",
    addAndSelect: "Додати й обрати",
    empty: "Клієнтів поки немає",
    close: "Закрити",
    otherClient: "Інший клієнт",
  },
  avatarSync: {},
  recordingGate: {},
  permissionBanner: {
    both: "Запис недоступний: немає доступу до мікрофона і звуку дзвінка",
    microphone: "Запис недоступний: немає доступу до мікрофона",
    screen: "Запис недоступний: немає доступу до звуку дзвінка",
    fix: "Виправити",
    restart: "Перезапустити Vantor",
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
          title: "Сповіщення про готове резюме",
          description: "Повідомляти, коли резюме сесії готове",
          notificationTitle: "Резюме сесії готове",
          notificationBody: "Чернетка готова до перегляду.",
          toastTitle: "Резюме готове",
          open: "Відкрити",
          readyFor: (name: string) => `Готово: ${name}`,
          groupTitle: (count: number) => `Готово резюме: ${count}`,
          show: "Показати",
          readyAgreements: { one: '{count} домовленість', few: '{count} домовленості', many: '{count} домовленостей', other: '{count} домовленості' } as PluralForms,
          readyTopics: { one: '{count} тема', few: '{count} теми', many: '{count} тем', other: '{count} теми' } as PluralForms,
        },
      },
    },
    signOut: 'Вийти',
    signOutEverywhereFailed:
      'Ви вийшли тут, але Vantor не зміг вийти на інших пристроях. Спробуйте знову, коли будете в мережі.',
  },
  fallbacks: {
    signedInAs: (email: string) => `Ви увійшли як ${email}`,
  },
};
