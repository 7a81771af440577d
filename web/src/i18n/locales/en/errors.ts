export const errors = {
  authNoSession: 'Sign-in did not finish. Request a new link.',
  authPkceExpired: 'This magic link is out of date. Request a new one.',
  loadDataFailed: "Could not load clients or sessions.",
};

export type ErrorsStrings = typeof errors;
