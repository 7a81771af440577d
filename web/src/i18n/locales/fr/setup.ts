import type { SetupStrings } from '../en/setup';

export const setup: SetupStrings = {
  title: 'Vantor n’est pas configuré',
  description: 'Ajoutez vos réglages locaux pour vous connecter.',
  supabaseUrlLabel: 'URL du projet',
  envFileValue: 'app/.env.local',
  readyButton: 'Continuer',
};
