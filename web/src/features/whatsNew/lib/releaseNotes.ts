// Release notes of the app ("whatsnew.json" in the service's public app-releases folder): reading,
// checking and choosing the text for the interface language.
import { LOCALES, type Locale } from '@/i18n';
import { cloudConfig } from '@/cloud/config';

export type ItemKind = 'new' | 'improved' | 'fixed';

export type ItemTry =
  | { kind: 'ask'; scope: 'practice' | 'client' | 'session'; question: string }
  | { kind: 'route'; route: string }
  | { kind: 'demo'; demo: string };

export interface NoteItem {
  /** Position in the base text, kept for every language so an item is the same item everywhere. */
  id: string;
  title: string;
  kind?: ItemKind;
  body?: string;
  why?: string;
  importance?: number;
  announce?: { title: string; text: string };
  try?: ItemTry;
  image?: string;
  imageDark?: string;
  flag?: string;
}

export interface NoteSection {
  emoji: string;
  title: string;
  items: NoteItem[];
}

interface NoteText {
  summary: string;
  highlights: string[];
  sections: NoteSection[];
}

export interface NoteEntry extends NoteText {
  version: string;
  date: string;
  locales: Partial<Record<Locale, Partial<NoteText>>>;
}

export interface ReleaseNotes {
  versions: Record<string, NoteEntry>;
  latest: string;
  generated: string | null;
  schemaVersion: number | null;
}

/** One version's notes in one language. */
export interface LocalEntry extends NoteText {
  version: string;
  date: string;
}

export const NOTES_FILE = 'whatsnew.json';

class Malformed extends Error {}

const isObj = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const str = (v: unknown): v is string => typeof v === 'string';

function need<T>(ok: boolean, value: T): T {
  if (!ok) throw new Malformed();
  return value;
}

function plainDate(v: unknown): string {
  const m = str(v) ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(v) : null;
  if (!m) throw new Malformed();
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  need(d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDate() === Number(m[3]), 0);
  return v as string;
}

/** Picture names resolve against the notes folder, so only plain file names are kept. */
function imageName(v: unknown): string | undefined {
  if (!str(v) || v.includes('..') || v.includes('\\') || /^[a-z][a-z0-9+.-]*:/i.test(v)) return undefined;
  return /\.(webp|png)$/i.test(v) ? v : undefined;
}

function parseTry(v: unknown): ItemTry | undefined {
  if (!isObj(v)) return undefined;
  if (v.kind === 'ask' && (v.scope === 'practice' || v.scope === 'client' || v.scope === 'session') && str(v.question)) {
    return { kind: 'ask', scope: v.scope, question: v.question };
  }
  if (v.kind === 'route' && str(v.route) && v.route.startsWith('/') && !v.route.startsWith('//')) return { kind: 'route', route: v.route };
  if (v.kind === 'demo' && str(v.demo) && /^[a-z]+$/.test(v.demo)) return { kind: 'demo', demo: v.demo };
  return undefined;
}

function parseItem(v: unknown, id: string): NoteItem {
  if (str(v)) return { id, title: v };
  need(isObj(v), 0);
  const o = v as Record<string, unknown>;
  const item: NoteItem = { id, title: need(str(o.title), o.title as string) };
  if (o.kind !== undefined) item.kind = need(o.kind === 'new' || o.kind === 'improved' || o.kind === 'fixed', o.kind as ItemKind);
  if (str(o.body)) item.body = o.body;
  if (str(o.why)) item.why = o.why;
  if (o.importance !== undefined) {
    const n = o.importance;
    item.importance = need(typeof n === 'number' && Number.isFinite(n) && n >= 0 && n <= 10, n as number);
  }
  if (isObj(o.announce) && str(o.announce.title) && str(o.announce.text)) {
    item.announce = { title: o.announce.title, text: o.announce.text };
  }
  const t = parseTry(o.try);
  if (t) item.try = t;
  const image = imageName(o.image);
  if (image) item.image = image;
  const dark = imageName(o.imageDark);
  if (dark) item.imageDark = dark;
  if (str(o.flag) && o.flag.startsWith('vantor-')) item.flag = o.flag;
  return item;
}

function parseSections(v: unknown, idOf: (s: number, i: number) => string): NoteSection[] {
  need(Array.isArray(v), 0);
  return (v as unknown[]).map((s, si) => {
    need(isObj(s), 0);
    const o = s as Record<string, unknown>;
    need(Array.isArray(o.items), 0);
    return {
      emoji: str(o.emoji) ? o.emoji : '',
      title: need(str(o.title), o.title as string),
      items: (o.items as unknown[]).map((it, ii) => parseItem(it, idOf(si, ii))),
    };
  });
}

function parseHighlights(v: unknown): string[] {
  return need(Array.isArray(v) && v.every(str), v as string[]);
}

function baseId(version: string, s: number, i: number): string {
  return `${version}#${s}.${i}`;
}

function parseEntry(key: string, v: unknown): NoteEntry {
  need(isObj(v), 0);
  const o = v as Record<string, unknown>;
  const version = need(str(o.version) && o.version === key, key);
  const entry: NoteEntry = {
    version,
    date: plainDate(o.date),
    summary: need(str(o.summary), o.summary as string),
    highlights: o.highlights === undefined ? [] : parseHighlights(o.highlights),
    sections: parseSections(o.sections, (s, i) => baseId(version, s, i)),
    locales: {},
  };
  if (isObj(o.locales)) {
    for (const [code, text] of Object.entries(o.locales)) {
      if (!(LOCALES as readonly string[]).includes(code) || !isObj(text)) continue;
      const local: Partial<NoteText> = {};
      if (str(text.summary)) local.summary = text.summary;
      if (text.highlights !== undefined) local.highlights = parseHighlights(text.highlights);
      if (text.sections !== undefined) local.sections = parseSections(text.sections, (s, i) => baseId(version, s, i));
      entry.locales[code as Locale] = local;
    }
  }
  return entry;
}

/** The checked document, or null when the latest version is missing or any version is malformed. */
export function parseReleaseNotes(doc: unknown): ReleaseNotes | null {
  try {
    need(isObj(doc), 0);
    const o = doc as Record<string, unknown>;
    need(isObj(o.versions) && str(o.latest), 0);
    const versions: Record<string, NoteEntry> = {};
    for (const [key, value] of Object.entries(o.versions as Record<string, unknown>)) versions[key] = parseEntry(key, value);
    need(Object.prototype.hasOwnProperty.call(versions, o.latest as string), 0);
    return {
      versions,
      latest: o.latest as string,
      generated: str(o.generated) ? o.generated : null,
      schemaVersion: typeof o.schemaVersion === 'number' ? o.schemaVersion : null,
    };
  } catch (e) {
    if (e instanceof Malformed) return null;
    throw e;
  }
}

/** Russian readers get the base text; the others their language, else English, else the base. */
export function localizeEntry(entry: NoteEntry, locale: Locale): LocalEntry {
  const base: LocalEntry = {
    version: entry.version,
    date: entry.date,
    summary: entry.summary,
    highlights: entry.highlights,
    sections: entry.sections,
  };
  if (locale === 'ru') return base;
  const text = entry.locales[locale] ?? entry.locales.en;
  if (!text) return base;
  return {
    ...base,
    summary: text.summary ?? base.summary,
    highlights: text.highlights ?? base.highlights,
    sections: text.sections ?? base.sections,
  };
}

export function entryFor(notes: ReleaseNotes, version: string, locale: Locale): LocalEntry | null {
  const e = Object.prototype.hasOwnProperty.call(notes.versions, version) ? notes.versions[version] : undefined;
  return e ? localizeEntry(e, locale) : null;
}

/** The public notes file, read past every cache; null when unreadable or rejected. */
export async function fetchReleaseNotes(fetchImpl: typeof fetch = fetch): Promise<ReleaseNotes | null> {
  const cfg = cloudConfig();
  if (!cfg) return null;
  const url = `${cfg.url.replace(/\/+$/, '')}/storage/v1/object/public/app-releases/${NOTES_FILE}`;
  try {
    const res = await fetchImpl(url, { cache: 'no-store' });
    if (!res.ok) throw new Error(`status ${res.status}`);
    const notes = parseReleaseNotes(await res.json());
    if (!notes) throw new Error('rejected');
    return notes;
  } catch {
    console.warn('[whats-new] fetch failed');
    return null;
  }
}
