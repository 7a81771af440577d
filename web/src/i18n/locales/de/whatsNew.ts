import type { WhatsNewStrings } from '../en/whatsNew';

export const whatsNew: WhatsNewStrings = { unavailable: 'Die Versionshinweise sind noch nicht verfügbar.' };
