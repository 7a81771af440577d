export const privacyReminder = {
  title: 'Let the client know',
  body: "Vantor doesn't join the call and isn't visible to the client. Before you start, tell the client and get their consent.",
  example: 'For example: “I\'ll turn on recording so I can prepare a summary after the session — is that okay?”',
  dismiss: 'Got it',
};

export type PrivacyReminderStrings = typeof privacyReminder;
