import type { WhatsNewStrings } from '../en/whatsNew';

export const whatsNew: WhatsNewStrings = { unavailable: 'As notas da versão ainda não estão disponíveis.' };
