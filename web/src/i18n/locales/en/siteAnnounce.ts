export const siteAnnounce = {
  close: "Close",
  copy: "Copy",
  copied: "Copied",
  copyFailed: "Couldn't copy the link",
  /** The title: the lead, then the highlighted words, then the rest. */
  titleLead: "We made you a ",
  titleHighlight: "personal website",
  titleTail: "",
  body: "It's your business card for new clients: they can learn about you there and send a request. Put the link in your Instagram, Telegram or email signature.",
  bodyMore: "Add a photo and a couple of paragraphs about yourself. It makes it easier for clients to choose you, and a complete site shows up in search.",
  later: "Later",
  configure: "Complete your site",
  addPhoto: "Add photo",
  photoAdded: "Photo added",
  photoFailed: "Couldn't upload the photo",
  noteReady: (client: string) => `Summary ready · ${client}`,
  openNote: "Open",
  previewTitle: "Preview of your website",
};

export type SiteAnnounceStrings = typeof siteAnnounce;
