import type { AuthStrings } from '../en/auth';

export const auth: AuthStrings = {
  webSession: {
    deviceTitle: 'Anmeldung in einem neuen Browser',
    ownComputerHint:
      'Lassen Sie das Feld auf einem geteilten oder geliehenen Computer leer: Vantor meldet Sie nach 2 Stunden Inaktivität ab. Auf Ihrem eigenen Computer erfolgt die Abmeldung nach 7 Tagen.',
    ownComputer: 'Das ist mein Computer',
    deviceContinue: 'Weiter',
    idleWarningTitle: 'Noch da?',
    idleWarningBody:
      'Vantor meldet Sie auf diesem Computer in 5 Minuten ab, damit Klientendaten nicht offen bleiben.',
    stay: 'Angemeldet bleiben',
  },
  signIn: {
    heroTitle: 'Zusammenfassungen für Therapeuten',
    heroSubtitle: 'Laden Sie Aufnahmen hoch und halten Sie den Kontext Ihrer Klienten an einem Ort',
    claimContext: 'Melden Sie sich bei Vantor an, und die Website gehört Ihnen. Die Website ist kostenlos.',
    continueWithGoogle: 'Weiter mit Google',
    continueWithApple: 'Weiter mit Apple',
    continueWithEmail: 'Weiter mit E-Mail',
    emailTitle: 'Mit E-Mail anmelden',
    emailSubtitle: 'Wir senden Ihnen einen Anmeldelink per E-Mail.',
    emailLabel: 'E-Mail',
    emailPlaceholder: 'sie@beispiel.de',
    sendMagicLink: 'Link per E-Mail senden',
    backButton: 'Zurück',
    emailInvalid: 'Das sieht nicht nach einer E-Mail-Adresse aus.',
    oauthFailed: 'Anmeldung fehlgeschlagen. Versuchen Sie es erneut oder nutzen Sie E-Mail.',
    magicLinkRateLimited: 'Zu viele Versuche. Warten Sie ein paar Minuten und versuchen Sie es erneut.',
    magicLinkSendFailed: 'Wir konnten den Link nicht senden. Bitte erneut versuchen.',
  },
  emailSent: {
    title: 'Prüfen Sie Ihr Postfach',
    sentTo: 'Wir haben einen Link gesendet an',
    clickToSignIn: 'Klicken Sie darauf, um sich anzumelden.',
    resendCountdown: (seconds: number) => `Erneut senden (${seconds})`,
    resendButton: 'Erneut senden',
    useAnotherEmail: 'Andere E-Mail verwenden',
  },
  legal: {
    legalConsentPrefix: 'Ich stimme den',
    termsOfService: 'Nutzungsbedingungen',
    termsJoiner: 'und der',
    privacyPolicy: 'Datenschutzerklärung zu',
  },
  expiredLink: {
    title: 'Dieser Link ist abgelaufen',
    body: 'Aus Sicherheitsgründen gelten Anmeldelinks 15 Minuten lang. Fordern Sie einen neuen an.',
    sendNew: 'Neuen Link senden',
    backToSignIn: 'Zurück zur Anmeldung',
  },
  browserOpen: {
    title: 'In Vantor fortfahren',
    body: 'Falls sich die App nicht automatisch geöffnet hat, nutzen Sie die Schaltfläche unten.',
    openButton: 'Vantor öffnen',
    requestNew: 'Neuen Link anfordern',
    footer: 'Sie haben die App noch nicht?',
    download: 'Vantor herunterladen',
  },
  offline: {
    title: 'Sie sind offline.\nEinige Funktionen gehen nicht.',
    body: 'Vantor braucht Internet für die Anmeldung.\nVerbinden Sie sich und versuchen Sie es erneut.',
    retry: 'Erneut versuchen',
  },
};
