export const setup = {
  title: 'Vantor is not set up',
  description: 'Add your local settings to connect.',
  supabaseUrlLabel: 'Project URL',
  envFileValue: 'app/.env.local',
  readyButton: 'Continue',
};

export type SetupStrings = typeof setup;
