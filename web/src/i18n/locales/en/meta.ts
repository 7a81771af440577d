export const meta = { title: 'Vantor', description: 'Vantor desktop app' };

export type MetaStrings = typeof meta;
