import type { SetupStrings } from '../en/setup';

export const setup: SetupStrings = {
  title: 'Vantor no está configurado',
  description: 'Añade tu configuración local para conectarte.',
  supabaseUrlLabel: 'URL del proyecto',
  envFileValue: 'app/.env.local',
  readyButton: 'Continuar',
};
