import type { SiteDraftStrings } from '../en/siteDraft';

export const siteDraft: SiteDraftStrings = {};
