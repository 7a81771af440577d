export const siteAnnounce = {};

export type SiteAnnounceStrings = typeof siteAnnounce;
