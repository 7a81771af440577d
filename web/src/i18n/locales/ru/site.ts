import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {};
