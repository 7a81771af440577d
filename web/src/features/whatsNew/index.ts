// What pages, the shell and other features use of this feature.
export { WhatsNewProvider } from './WhatsNewProvider';
export { getWhatsNew } from './instance';
export type { ItemTry, LocalEntry, NoteItem, NoteSection, ReleaseNotes } from './lib/releaseNotes';
export { useWhatsNew } from './WhatsNewProvider';
export { fetchReleaseNotes, localizeEntry } from './lib/releaseNotes';
