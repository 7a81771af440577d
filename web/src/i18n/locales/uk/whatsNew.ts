import type { WhatsNewStrings } from '../en/whatsNew';

export const whatsNew: WhatsNewStrings = { unavailable: 'Опис змін поки недоступний.' };
