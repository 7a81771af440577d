import type { CallbackStrings } from '../en/callback';

export const callback: CallbackStrings = {
  pageTitle: 'Entrando no Vantor',
  signingIn: 'Entrando',
  loading: 'Concluindo o login.',
  done: 'Pronto. Voltando ao Vantor.',
  errorTitle: 'O login não foi concluído',
  setupError: 'O Vantor ainda não está configurado.',
  confirmTitle: 'Continuar com esta conta?',
  confirmBody: (email: string) =>
    `Este link faz login como ${email}. Continue somente se esta for a sua conta.`,
  confirmContinue: 'Continuar',
  confirmCancel: 'Cancelar',
};
