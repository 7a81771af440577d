export const site = {};

export type SiteStrings = typeof site;
