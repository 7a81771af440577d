export const accountLoadError = {
  title: "Couldn't load your account",
  body: 'Check your connection and try again.',
  retry: 'Try again',
  signOut: 'Sign out',
};

export type AccountLoadErrorStrings = typeof accountLoadError;
