export const callback = {
  pageTitle: 'Signing in to Vantor',
  signingIn: 'Signing in',
  loading: 'Finishing sign-in.',
  done: 'Done. Returning to Vantor.',
  errorTitle: 'Sign-in did not finish',
  setupError: 'Vantor is not set up yet.',
  confirmTitle: 'Continue as this account?',
  confirmBody: (email: string) =>
    `This link signs you in as ${email}. Continue only if this is your account.`,
  confirmContinue: 'Continue',
  confirmCancel: 'Cancel',
};

export type CallbackStrings = typeof callback;
