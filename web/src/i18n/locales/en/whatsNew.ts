export const whatsNew = { unavailable: 'Release notes are not available yet.' };

export type WhatsNewStrings = typeof whatsNew;
