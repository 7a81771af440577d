import type { SetupStrings } from '../en/setup';

export const setup: SetupStrings = {
  title: 'Vantor ist nicht eingerichtet',
  description: 'Fügen Sie Ihre lokalen Einstellungen hinzu, um sich zu verbinden.',
  supabaseUrlLabel: 'Projekt-URL',
  envFileValue: 'app/.env.local',
  readyButton: 'Weiter',
};
