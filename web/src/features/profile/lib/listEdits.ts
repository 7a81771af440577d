// Edits of the editors' entry lists, each returning a new list and leaving the old one as it was.

export function patchEntry<T extends { id: string }>(list: readonly T[], id: string, patch: Partial<T>): T[] {
  return list.map((e) => (e.id === id ? { ...e, ...patch } : e));
}

export function removeEntry<T extends { id: string }>(list: readonly T[], id: string): T[] {
  return list.filter((e) => e.id !== id);
}

/** Flips an entry's hidden flag. */
export function toggleHidden<T extends { id: string; hidden?: boolean }>(list: readonly T[], id: string): T[] {
  return list.map((e) => (e.id === id ? { ...e, hidden: !e.hidden } : e));
}

/** Adds a value that is missing, removes one that is there. */
export function toggleValue<T>(list: readonly T[], value: T): T[] {
  return list.includes(value) ? list.filter((v) => v !== value) : [...list, value];
}
