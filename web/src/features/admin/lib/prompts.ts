// Prompt fragments: which methodology a key belongs to and the Prompts tab's filters.

export interface PromptDefault {
  key: string;
  label: string;
  group: string;
  def: string;
}

/** The methodology named after ".block." in a key (up to the next colon); null for spine fragments. */
export function methodologyOf(key: string): string | null {
  const m = /\.block\.([a-z0-9_]+)(?::|$)/.exec(key);
  return m ? m[1] : null;
}

export const SPINE = '__spine__';
export const ALL = '';

export interface PromptFilter {
  group: string;
  /** ALL, SPINE or a methodology name. */
  methodology: string;
  text: string;
}

export const QUERY_MAX = 80;
/** The text filter the page starts with: the address's q, cut to 80 characters. */
export const initialQuery = (search: string) => (new URLSearchParams(search).get('q') ?? '').slice(0, QUERY_MAX);

export function filterPrompts(defaults: readonly PromptDefault[], f: PromptFilter): PromptDefault[] {
  const text = f.text.trim().toLowerCase();
  return defaults.filter((d) => {
    if (f.group !== ALL && d.group !== f.group) return false;
    const m = methodologyOf(d.key);
    if (f.methodology === SPINE ? m !== null : f.methodology !== ALL && m !== f.methodology) return false;
    return text === '' || d.key.toLowerCase().includes(text) || d.label.toLowerCase().includes(text);
  });
}

/** Sorted methodology names found in the keys. */
export const methodologies = (defaults: readonly PromptDefault[]) =>
  [...new Set(defaults.map((d) => methodologyOf(d.key)).filter((m): m is string => m !== null))].sort();

/** An error of a server function: its "error" code and "message" text, else the transport's. */
export class AdminError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

export function adminError(body: unknown, transportMessage: string): AdminError {
  const b = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  const code = typeof b.error === 'string' && b.error ? b.error : 'request_failed';
  const message = typeof b.message === 'string' && b.message ? b.message : transportMessage;
  return new AdminError(code, message);
}

/** The flash after saving a knowledge pack. */
export const packSavedFlash = (slug: string, chosen: string, stored: string) =>
  stored !== chosen ? `Saved pack ${slug} as ${stored}: the text changed, so it needs signing again` : `Saved pack ${slug}`;
