import type { WhatsNewStrings } from '../en/whatsNew';

export const whatsNew: WhatsNewStrings = { unavailable: 'Описание изменений пока недоступно.' };
