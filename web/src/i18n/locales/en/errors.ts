export const errors = {
  authNoSession: 'Sign-in did not finish. Request a new link.',
  authPkceExpired: 'This magic link is out of date. Request a new one.',
};

export type ErrorsStrings = typeof errors;
