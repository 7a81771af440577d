import type { SetupStrings } from '../en/setup';

export const setup: SetupStrings = {
  title: 'Vantor не налаштовано',
  description: 'Додайте локальні налаштування, щоб підключитися.',
  supabaseUrlLabel: 'URL проєкту',
  envFileValue: 'app/.env.local',
  readyButton: 'Продовжити',
};
