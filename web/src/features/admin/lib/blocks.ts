// The global note block set edited on the Note blocks tab.

export interface NoteBlock {
  block_key: string;
  heading: string;
  instruction: string;
}

export const MAX_BLOCKS = 24;

export type BlockSetCheck = { ok: true; blocks: NoteBlock[] } | { ok: false; message: string };

/** Checks the set before any request: 1 to 24 blocks, each with key, heading and instruction; sends them trimmed. */
export function checkBlockSet(blocks: readonly NoteBlock[]): BlockSetCheck {
  if (blocks.length < 1 || blocks.length > MAX_BLOCKS) return { ok: false, message: 'Need between 1 and 24 blocks' };
  const trimmed = blocks.map((b) => ({ block_key: b.block_key.trim(), heading: b.heading.trim(), instruction: b.instruction.trim() }));
  if (trimmed.some((b) => !b.block_key || !b.heading || !b.instruction))
    return { ok: false, message: 'Every block needs key, heading, instruction' };
  return { ok: true, blocks: trimmed };
}

export const canAddBlock = (count: number) => count < MAX_BLOCKS;

/** Blocks of a methodology copied into the editor: at most 24. */
export const seedBlocks = (blocks: readonly NoteBlock[]): NoteBlock[] => blocks.slice(0, MAX_BLOCKS).map((b) => ({ ...b }));
