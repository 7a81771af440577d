export const siteDraft = {};

export type SiteDraftStrings = typeof siteDraft;
