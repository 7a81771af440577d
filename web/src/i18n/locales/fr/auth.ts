import type { AuthStrings } from '../en/auth';

export const auth: AuthStrings = {
  webSession: {
    deviceTitle: 'Connexion depuis un nouveau navigateur',
    ownComputerHint:
      'Laissez décoché sur un ordinateur partagé ou emprunté : Vantor vous déconnecte après 2 heures d’inactivité. Sur votre propre ordinateur, la déconnexion intervient après 7 jours.',
    ownComputer: 'C’est mon ordinateur',
    deviceContinue: 'Continuer',
    idleWarningTitle: 'Toujours là ?',
    idleWarningBody:
      'Vantor vous déconnectera de cet ordinateur dans 5 minutes pour que les données de vos clients ne restent pas ouvertes.',
    stay: 'Rester connecté',
  },
  signIn: {
    heroTitle: 'Des synthèses pour les thérapeutes',
    heroSubtitle: 'Importez vos enregistrements et gardez le contexte de vos clients au même endroit',
    claimContext: 'Connectez-vous à Vantor et le site est à vous. Le site est gratuit.',
    continueWithGoogle: 'Continuer avec Google',
    continueWithApple: 'Continuer avec Apple',
    continueWithEmail: 'Continuer avec l’e-mail',
    emailTitle: 'Se connecter par e-mail',
    emailSubtitle: 'Nous vous enverrons un lien de connexion par e-mail.',
    emailLabel: 'E-mail',
    emailPlaceholder: 'vous@exemple.com',
    sendMagicLink: 'M’envoyer un lien',
    backButton: 'Retour',
    emailInvalid: 'Cela ne ressemble pas à un e-mail.',
    oauthFailed: 'Connexion impossible. Réessayez ou utilisez l’e-mail.',
    magicLinkRateLimited: 'Trop de tentatives. Patientez quelques minutes et réessayez.',
    magicLinkSendFailed: 'Nous n’avons pas pu envoyer le lien. Réessayez.',
  },
  emailSent: {
    title: 'Consultez votre boîte de réception',
    sentTo: 'Nous avons envoyé un lien à',
    clickToSignIn: 'Cliquez dessus pour vous connecter.',
    resendCountdown: (seconds: number) => `Renvoyer (${seconds})`,
    resendButton: 'Renvoyer',
    useAnotherEmail: 'Utiliser une autre adresse',
  },
  legal: {
    legalConsentPrefix: 'J’accepte les',
    termsOfService: 'Conditions d’utilisation',
    termsJoiner: 'et la',
    privacyPolicy: 'Politique de confidentialité',
  },
  expiredLink: {
    title: 'Ce lien a expiré',
    body: 'Par sécurité, les liens de connexion sont valables 15 minutes. Demandez-en un nouveau.',
    sendNew: 'Envoyer un nouveau lien',
    backToSignIn: 'Retour à la connexion',
  },
  browserOpen: {
    title: 'Continuer dans Vantor',
    body: 'Si l’app ne s’est pas ouverte automatiquement, utilisez le bouton ci-dessous.',
    openButton: 'Ouvrir Vantor',
    requestNew: 'Demander un nouveau lien',
    footer: 'Vous n’avez pas l’app ?',
    download: 'Télécharger Vantor',
  },
  offline: {
    title: 'Vous êtes hors ligne.\nCertaines fonctions ne marcheront pas.',
    body: 'Vantor a besoin d’Internet pour vous connecter.\nReconnectez-vous et réessayez.',
    retry: 'Réessayer',
  },
};
