import type { SiteAnnounceStrings } from '../en/siteAnnounce';

export const siteAnnounce: SiteAnnounceStrings = {
  close: "Закрыть",
  copy: "Копировать",
  copied: "Скопировано",
  copyFailed: "Не удалось скопировать ссылку",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "Мы сделали вам ",
  titleHighlight: "личный сайт",
  titleTail: "",
  body: "Это ваша визитка для новых клиентов: там о вас можно узнать и оставить заявку. Добавьте ссылку в Instagram, Telegram или подпись письма.",
  bodyMore: "Добавьте фото и пару абзацев о себе. Так клиентам проще выбрать вас, а заполненный сайт лучше находится в поиске.",
  later: "Позже",
  configure: "Заполнить сайт",
  addPhoto: "Добавить фото",
  photoAdded: "Фото добавлено",
  photoFailed: "Не удалось загрузить фото",
  noteReady: (client: string) => `Разбор готов · ${client}`,
  openNote: "Открыть",
  previewTitle: "Предпросмотр вашего сайта",
};
