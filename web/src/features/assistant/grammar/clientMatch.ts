// Finding clients by a name as people type it: initials, and Russian or Ukrainian case endings.

export interface NamedClient {
  id: string;
  name: string;
}

const QUOTED = /^\s*(?:«([^»]+)»|"([^"]+)"|“([^”]+)”|'([^']+)')\s*$/u;
const TOKEN = /[\p{L}\p{N}]+(?:['’ʼ][\p{L}\p{N}]+)*/gu;
const DROPPABLE = new Set(['а', 'я', 'о', 'е', 'є', 'и', 'і', 'ї', 'ы', 'у', 'ю', 'ь', 'й', 'a', 'e', 'o', 'i', 'y']);

const fold = (s: string) => s.toLowerCase().replace(/ё/g, 'е');

export function nameTokens(text: string): string[] {
  return (fold(text).match(TOKEN) ?? []).map((t) => t.replace(/['’ʼ]s$/u, '')).filter((t) => t !== '');
}

/** Whether a typed token can stand for a token of a name. */
export function tokenMatches(typed: string, nameToken: string): boolean {
  if (typed === nameToken) return true;
  if ([...typed].length === 1) return nameToken.startsWith(typed);
  const chars = [...nameToken];
  if (chars.length <= 3) return false;
  const last = chars[chars.length - 1];
  const stem = DROPPABLE.has(last) ? chars.slice(0, -1).join('') : nameToken;
  const stemLen = [...stem].length;
  return stemLen >= 3 && typed.startsWith(stem) && [...typed].length <= stemLen + 3;
}

/** Every typed token matched by a different token of the name. */
function allTokensMatch(typed: string[], name: string[]): boolean {
  const used = new Array<boolean>(name.length).fill(false);
  const place = (i: number): boolean => {
    if (i === typed.length) return true;
    for (let j = 0; j < name.length; j += 1) {
      if (used[j] || !tokenMatches(typed[i], name[j])) continue;
      used[j] = true;
      if (place(i + 1)) return true;
      used[j] = false;
    }
    return false;
  };
  return typed.length > 0 && typed.length <= name.length && place(0);
}

export function unquotedName(phrase: string): string | null {
  const m = QUOTED.exec(phrase);
  return m ? (m[1] ?? m[2] ?? m[3] ?? m[4] ?? '').trim() : null;
}

export function matchClients<T extends NamedClient>(phrase: string, clients: readonly T[]): T[] {
  const quoted = unquotedName(phrase);
  if (quoted !== null) {
    const want = fold(quoted.trim());
    return clients.filter((c) => fold(c.name.trim()) === want);
  }
  const typed = nameTokens(phrase);
  if (typed.length === 0) return [];
  const hits = clients.filter((c) => allTokensMatch(typed, nameTokens(c.name)));
  if (typed.length >= 2) {
    const exact = hits.filter((c) => {
      const n = nameTokens(c.name);
      return n.length === typed.length && n.every((t, i) => t === typed[i]);
    });
    if (exact.length > 0) return exact;
  }
  return hits;
}
