import type { SiteAnnounceStrings } from '../en/siteAnnounce';

export const siteAnnounce: SiteAnnounceStrings = {
  close: "Fechar",
  copy: "Copiar",
  copied: "Copiado",
  copyFailed: "Não foi possível copiar o link",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "Criamos para você um ",
  titleHighlight: "site pessoal",
  titleTail: "",
  body: "É o seu cartão de visita para novos clientes: lá eles conhecem você e enviam um pedido. Coloque o link no seu Instagram, Telegram ou assinatura de e-mail.",
  bodyMore: "Adicione uma foto e alguns parágrafos sobre você. Assim fica mais fácil para os clientes escolherem você, e um site completo aparece nas buscas.",
  later: "Depois",
  configure: "Completar seu site",
  addPhoto: "Adicionar foto",
  photoAdded: "Foto adicionada",
  photoFailed: "Não foi possível enviar a foto",
  noteReady: (client: string) => `Resumo pronto · ${client}`,
  openNote: "Abrir",
  previewTitle: "Prévia do seu site",
};
