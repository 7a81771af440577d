import type { ClientNotesStrings } from '../en/clientNotes';

export const clientNotes: ClientNotesStrings = {};
