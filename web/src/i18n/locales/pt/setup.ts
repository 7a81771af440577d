import type { SetupStrings } from '../en/setup';

export const setup: SetupStrings = {
  title: 'O Vantor não está configurado',
  description: 'Adicione suas configurações locais para conectar.',
  supabaseUrlLabel: 'URL do projeto',
  envFileValue: 'app/.env.local',
  readyButton: 'Continuar',
};
