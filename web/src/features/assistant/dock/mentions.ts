// "@" mentions in the dock's input: where one is being typed, which clients match, and the text
// once one is picked.

export interface MentionClient {
  id: string;
  name: string;
}

export const MENTION_MAX = 6;

/** The mention typed right before the caret: an "@" at the start or after a blank, then no blank. */
export function mentionAt(draft: string, caret: number): { start: number; query: string } | null {
  const before = draft.slice(0, caret);
  const m = /(^|\s)@([^\s@]*)$/u.exec(before);
  if (!m) return null;
  return { start: before.length - m[2].length - 1, query: m[2] };
}

const nameWords = (name: string) => name.toLocaleLowerCase().split(/[\s\-–]+/u).filter(Boolean);

/** Up to six clients with a name word that starts with the typed text. */
export function mentionMatches(clients: readonly MentionClient[], query: string): MentionClient[] {
  const q = query.toLocaleLowerCase();
  return clients.filter((c) => nameWords(c.name).some((w) => w.startsWith(q))).slice(0, MENTION_MAX);
}

export function firstName(name: string): string {
  return name.trim().split(/\s+/u)[0] ?? '';
}

/** Replaces "@" and the typed text by "@", the client's first name and a blank; returns the caret too. */
export function applyMention(draft: string, start: number, caret: number, client: MentionClient): { draft: string; caret: number } {
  const inserted = `@${firstName(client.name)} `;
  return { draft: draft.slice(0, start) + inserted + draft.slice(caret), caret: start + inserted.length };
}
