import type { ClientFeedbackStrings } from '../en/clientFeedback';
import { clientFeedback as en } from '../en/clientFeedback';

export const clientFeedback: ClientFeedbackStrings = {
  title: 'Feedback anónimo',
  subtitle: 'Não vai saber quem respondeu. As respostas aparecem quando houver 5.',
  close: 'Fechar',
  loadFailed: 'Não foi possível carregar o link.',
  retry: 'Tentar de novo',
  template: 'Estou a recolher feedback anónimo sobre o meu trabalho. O que não ajudou é o que mais importa. Não vou saber quem respondeu. ',
  disabledNote: 'O link está desligado: ninguém pode responder agora. As respostas recebidas ficam.',
  copy: 'Copiar',
  copyLinkOnly: 'Só o link',
  copied: 'Copiado',
  copyFailed: 'Não foi possível copiar',
  hint: 'Quanto mais pessoas receberem o link, mais seguro é responder com honestidade. Antigos clientes e o seu canal também servem.',
  rotate: 'Mudar link',
  rotateTitle: 'Mudar o link?',
  rotateText: 'O link antigo deixará de funcionar. As respostas recebidas ficam.',
  cancel: 'Cancelar',
  rotateConfirm: 'Mudar link',
  enable: 'Ligar',
  rotated: 'Link mudado',
  actionFailed: 'Não funcionou. Tente de novo.',
  sioArchived: '{name} terminou a terapia. Boa altura para perguntar o que ajudou.',
  sioCopyText: 'Copiar texto',
  textCopied: 'Texto com o link copiado',
  site: {
    // Not yet translated: the English texts.
    ...en.site,
    sioNew: (n: number) => (n === 1 ? 'Alguém deixou uma avaliação no seu site. Leia e decida se a publica.' : `${n} avaliações novas no seu site. Leia e decida quais publicar.`),
    sioCheck: 'Ver',
  },
};
