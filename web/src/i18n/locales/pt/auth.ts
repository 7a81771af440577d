import type { AuthStrings } from '../en/auth';

export const auth: AuthStrings = {
  webSession: {
    deviceTitle: 'Entrando em um navegador novo',
    ownComputerHint:
      'Deixe desmarcado em um computador compartilhado ou emprestado: o Vantor encerra a sessão após 2 horas de inatividade. No seu próprio computador, isso acontece após 7 dias.',
    ownComputer: 'Este é o meu computador',
    deviceContinue: 'Continuar',
    idleWarningTitle: 'Ainda está aí?',
    idleWarningBody:
      'O Vantor vai encerrar a sessão neste computador em 5 minutos para que os dados dos clientes não fiquem abertos.',
    stay: 'Continuar conectado',
  },
  signIn: {
    heroTitle: 'Resumos para terapeutas',
    heroSubtitle: 'Envie gravações e mantenha o contexto dos clientes em um só lugar',
    claimContext: 'Entre no Vantor e o site será seu. O site é gratuito.',
    continueWithGoogle: 'Continuar com Google',
    continueWithApple: 'Continuar com Apple',
    continueWithEmail: 'Continuar com e-mail',
    emailTitle: 'Entrar com e-mail',
    emailSubtitle: 'Vamos enviar um link de acesso para o seu e-mail.',
    emailLabel: 'E-mail',
    emailPlaceholder: 'voce@exemplo.com',
    sendMagicLink: 'Enviar link por e-mail',
    backButton: 'Voltar',
    emailInvalid: 'Isso não parece um e-mail.',
    oauthFailed: 'Não foi possível entrar. Tente de novo ou use o e-mail.',
    magicLinkRateLimited: 'Muitas tentativas. Aguarde alguns minutos e tente novamente.',
    magicLinkSendFailed: 'Não conseguimos enviar o link. Tente novamente.',
  },
  emailSent: {
    title: 'Confira sua caixa de entrada',
    sentTo: 'Enviamos um link para',
    clickToSignIn: 'Clique nele para entrar.',
    resendCountdown: (seconds: number) => `Reenviar (${seconds})`,
    resendButton: 'Reenviar',
    useAnotherEmail: 'Usar outro e-mail',
  },
  legal: {
    legalConsentPrefix: 'Eu concordo com os',
    termsOfService: 'Termos de Serviço',
    termsJoiner: 'e a',
    privacyPolicy: 'Política de Privacidade',
  },
  expiredLink: {
    title: 'Este link expirou',
    body: 'Por segurança, os links de acesso funcionam por 15 minutos. Peça um novo.',
    sendNew: 'Enviar um novo link',
    backToSignIn: 'Voltar para o login',
  },
  browserOpen: {
    title: 'Continue no Vantor',
    body: 'Se o app não abriu automaticamente, use o botão abaixo.',
    openButton: 'Abrir o Vantor',
    requestNew: 'Pedir um novo link',
    footer: 'Não tem o app?',
    download: 'Baixar o Vantor',
  },
  offline: {
    title: 'Você está offline.\nAlguns recursos não vão funcionar.',
    body: 'O Vantor precisa de internet para você entrar.\nReconecte e tente novamente.',
    retry: 'Tentar novamente',
  },
};
