import type { CallbackStrings } from '../en/callback';

export const callback: CallbackStrings = {
  pageTitle: 'Anmeldung bei Vantor',
  signingIn: 'Anmeldung läuft',
  loading: 'Anmeldung wird abgeschlossen.',
  done: 'Fertig. Zurück zu Vantor.',
  errorTitle: 'Die Anmeldung wurde nicht abgeschlossen',
  setupError: 'Vantor ist noch nicht eingerichtet.',
  confirmTitle: 'Mit diesem Konto fortfahren?',
  confirmBody: (email: string) =>
    `Dieser Link meldet Sie als ${email} an. Fahren Sie nur fort, wenn es Ihr Konto ist.`,
  confirmContinue: 'Weiter',
  confirmCancel: 'Abbrechen',
};
