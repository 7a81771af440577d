export const clientNotes = {};

export type ClientNotesStrings = typeof clientNotes;
