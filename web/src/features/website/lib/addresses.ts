// Addresses of the therapist's public page as the editor shows and opens them.
import type { SiteContent } from './document';

/** The public page: web host + "/" + username. */
export const publicAddress = (webHost: string, username: string) => `${webHost.replace(/\/+$/, '')}/${username}`;

/** An address as the header shows it, without its scheme. */
export const withoutScheme = (address: string) => address.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');

/** "Open website" adds "#owner" so the owner's own visits can be told apart. */
export const ownerVisitUrl = (address: string) => `${address.split('#')[0]}#owner`;

/** The site's office address (the schedule falls back to it). */
export const officeAddress = (v: SiteContent) => v.address.trim();
