import type { WhatsNewStrings } from '../en/whatsNew';

export const whatsNew: WhatsNewStrings = { unavailable: 'Las notas de la versión aún no están disponibles.' };
