import type { AuthStrings } from '../en/auth';

export const auth: AuthStrings = {
  webSession: {
    deviceTitle: 'Inicio de sesión en un navegador nuevo',
    ownComputerHint:
      'Déjalo sin marcar en un ordenador compartido o prestado: Vantor cerrará la sesión tras 2 horas de inactividad. En tu propio ordenador, la sesión se cierra a los 7 días.',
    ownComputer: 'Este es mi ordenador',
    deviceContinue: 'Continuar',
    idleWarningTitle: '¿Sigues ahí?',
    idleWarningBody:
      'Vantor cerrará la sesión en este ordenador en 5 minutos para que los datos de tus clientes no queden abiertos.',
    stay: 'Mantener la sesión',
  },
  signIn: {
    heroTitle: 'Resúmenes para terapeutas',
    heroSubtitle: 'Sube grabaciones y guarda el contexto de tus clientes en un solo lugar',
    claimContext: 'Inicia sesión en Vantor y el sitio será tuyo. El sitio es gratuito.',
    continueWithGoogle: 'Continuar con Google',
    continueWithApple: 'Continuar con Apple',
    continueWithEmail: 'Continuar con correo',
    emailTitle: 'Inicia sesión con tu correo',
    emailSubtitle: 'Te enviaremos un enlace para iniciar sesión.',
    emailLabel: 'Correo',
    emailPlaceholder: 'tu@ejemplo.com',
    sendMagicLink: 'Enviarme un enlace',
    backButton: 'Atrás',
    emailInvalid: 'No parece un correo válido.',
    oauthFailed: 'No se pudo iniciar sesión. Inténtalo de nuevo o usa el correo.',
    magicLinkRateLimited: 'Demasiados intentos. Espera unos minutos y vuelve a intentarlo.',
    magicLinkSendFailed: 'No pudimos enviar el enlace. Inténtalo de nuevo.',
  },
  emailSent: {
    title: 'Revisa tu bandeja de entrada',
    sentTo: 'Enviamos un enlace a',
    clickToSignIn: 'Haz clic en él para iniciar sesión.',
    resendCountdown: (seconds: number) => `Reenviar (${seconds})`,
    resendButton: 'Reenviar',
    useAnotherEmail: 'Usar otro correo',
  },
  legal: {
    legalConsentPrefix: 'Acepto los',
    termsOfService: 'Términos del servicio',
    termsJoiner: 'y la',
    privacyPolicy: 'Política de privacidad',
  },
  expiredLink: {
    title: 'Este enlace ha caducado',
    body: 'Por seguridad, los enlaces de acceso funcionan durante 15 minutos. Solicita uno nuevo.',
    sendNew: 'Enviar un enlace nuevo',
    backToSignIn: 'Volver al inicio de sesión',
  },
  browserOpen: {
    title: 'Continúa en Vantor',
    body: 'Si la app no se abrió automáticamente, usa el botón de abajo.',
    openButton: 'Abrir Vantor',
    requestNew: 'Solicitar un enlace nuevo',
    footer: '¿No tienes la app?',
    download: 'Descargar Vantor',
  },
  offline: {
    title: 'Estás sin conexión.\nAlgunas funciones no estarán disponibles.',
    body: 'Vantor necesita internet para iniciar tu sesión.\nVuelve a conectarte e inténtalo de nuevo.',
    retry: 'Reintentar',
  },
};
