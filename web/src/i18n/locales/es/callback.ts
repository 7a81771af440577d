import type { CallbackStrings } from '../en/callback';

export const callback: CallbackStrings = {
  pageTitle: 'Iniciando sesión en Vantor',
  signingIn: 'Iniciando sesión',
  loading: 'Terminando el inicio de sesión.',
  done: 'Listo. Volviendo a Vantor.',
  errorTitle: 'El inicio de sesión no terminó',
  setupError: 'Vantor aún no está configurado.',
  confirmTitle: '¿Continuar con esta cuenta?',
  confirmBody: (email: string) =>
    `Este enlace inicia sesión como ${email}. Continúa solo si es tu cuenta.`,
  confirmContinue: 'Continuar',
  confirmCancel: 'Cancelar',
};
