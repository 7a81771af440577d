// What pages use of the admin console.
export { formatAge, formatDateTime, formatDuration } from './lib/format';
export { MAX_BLOCKS, canAddBlock, checkBlockSet, seedBlocks } from './lib/blocks';
export type { BlockSetCheck, NoteBlock } from './lib/blocks';
export { ALL, SPINE, AdminError, adminError, filterPrompts, initialQuery, methodologies, methodologyOf, packSavedFlash } from './lib/prompts';
export type { PromptDefault, PromptFilter } from './lib/prompts';
export { AdminConsole } from './components/AdminConsole';
