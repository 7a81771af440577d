import type { SetupStrings } from '../en/setup';

export const setup: SetupStrings = {
  title: 'Vantor не настроен',
  description: 'Добавьте локальные настройки, чтобы подключиться.',
  supabaseUrlLabel: 'URL проекта',
  envFileValue: 'app/.env.local',
  readyButton: 'Продолжить',
};
