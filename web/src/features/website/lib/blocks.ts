// Block ids of the website, their page order, and where a newly added block goes.

/** Every block id, in the order the public page shows them. */
export const BLOCK_ORDER = [
  'about',
  'video',
  'req',
  'prices',
  'edu',
  'approach',
  'process',
  'faq',
  'blog',
  'groups',
  'projects',
  'personal',
  'office',
  'reviews',
  'colleagues',
  'crisis',
] as const;
export type BlockId = (typeof BLOCK_ORDER)[number];

/** What the "Add block" picker offers, in its own order ("groups" is not offered). */
export const PICKER_BLOCKS: readonly BlockId[] = [
  'about',
  'req',
  'prices',
  'edu',
  'approach',
  'process',
  'crisis',
  'faq',
  'blog',
  'projects',
  'reviews',
  'colleagues',
  'video',
  'personal',
  'office',
];

export const DEFAULT_ADDED: readonly BlockId[] = ['req', 'approach', 'process', 'faq', 'office', 'crisis'];

const RANK = new Map<string, number>(BLOCK_ORDER.map((id, i) => [id, i]));

export function isBlockId(x: unknown): x is BlockId {
  return typeof x === 'string' && RANK.has(x);
}

/** Inserts `id` before the first added block that comes after it in page order; unchanged when present. */
export function insertBlock(added: readonly BlockId[], id: BlockId): BlockId[] {
  if (added.includes(id)) return [...added];
  const rank = RANK.get(id) ?? 0;
  const at = added.findIndex((b) => (RANK.get(b) ?? 0) > rank);
  return at < 0 ? [...added, id] : [...added.slice(0, at), id, ...added.slice(at)];
}

/** The picker's blocks with those not yet added first, each group in the picker's order. */
export function pickerOrder(added: readonly BlockId[]): BlockId[] {
  const have = new Set(added);
  return [...PICKER_BLOCKS.filter((b) => !have.has(b)), ...PICKER_BLOCKS.filter((b) => have.has(b))];
}
