import type { SiteAnnounceStrings } from '../en/siteAnnounce';

export const siteAnnounce: SiteAnnounceStrings = {
  close: "Закрити",
  copy: "Копіювати",
  copied: "Скопійовано",
  copyFailed: "Не вдалося скопіювати посилання",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "Ми зробили вам ",
  titleHighlight: "особистий сайт",
  titleTail: "",
  body: "Це ваша візитівка для нових клієнтів: там про вас можна дізнатися й залишити заявку. Додайте посилання в Instagram, Telegram або підпис листа.",
  bodyMore: "Додайте фото і кілька абзаців про себе. Так клієнтам простіше обрати вас, а заповнений сайт краще знаходиться в пошуку.",
  later: "Пізніше",
  configure: "Заповнити сайт",
  addPhoto: "Додати фото",
  photoAdded: "Фото додано",
  photoFailed: "Не вдалося завантажити фото",
  noteReady: (client: string) => `Розбір готовий · ${client}`,
  openNote: "Відкрити",
  previewTitle: "Попередній перегляд вашого сайту",
};
