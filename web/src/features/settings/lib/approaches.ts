// The therapist's approaches: at least one stays selected.

/** Selects or deselects an approach; deselecting the last one leaves the set as it was. */
export function toggleApproach(selected: readonly string[], id: string): string[] {
  if (selected.includes(id)) return selected.length > 1 ? selected.filter((x) => x !== id) : [...selected];
  return [...selected, id];
}

/** The rows to add and to remove to go from one set to another. */
export function approachChanges(before: readonly string[], after: readonly string[]): { added: string[]; removed: string[] } {
  return { added: after.filter((x) => !before.includes(x)), removed: before.filter((x) => !after.includes(x)) };
}
