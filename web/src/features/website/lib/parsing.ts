// Site drafts from public profiles: link classes, therapist entries, the letter template, Russian
// typography and the bounded build queue.
import { isDraftToken } from './draft';

export type LinkKind = 'b17' | 'telegram' | 'instagram' | 'linkedin' | 'taplink' | 'site';

export interface ClassifiedLink {
  /** The link as typed. */
  raw: string;
  /** With "https://" when it had no scheme. */
  url: string;
  kind: LinkKind | null;
  key: string;
  usable: boolean;
  /** The badge text. */
  label: string;
}

export const KIND_NAMES: Record<LinkKind, string> = {
  b17: 'B17',
  telegram: 'Telegram',
  site: 'Сайт',
  taplink: 'Taplink',
  instagram: 'Instagram',
  linkedin: 'LinkedIn',
};

const B17_NOT_PROFILES = new Set(['article', 'psiholog', 'forum', 'blog']);

export const withScheme = (link: string) => (/^[a-z][a-z0-9+.-]*:\/\//i.test(link) ? link : `https://${link}`);

export function classifyLink(raw: string): ClassifiedLink {
  const url = withScheme(raw.trim());
  const none = (label: string): ClassifiedLink => ({ raw, url, kind: null, key: '', usable: false, label });
  let u: URL;
  try {
    u = new URL(url);
  } catch {
    return none('Не ссылка');
  }
  // "mailto:a@b.c" with https:// in front reads as a user name and a password.
  if ((u.protocol !== 'https:' && u.protocol !== 'http:') || u.username || u.password) return none('Не ссылка');
  const host = u.hostname.toLowerCase().replace(/^www\./, '');
  const parts = u.pathname.split('/').filter(Boolean).map(decodeSafe);
  const found = (kind: LinkKind, key: string): ClassifiedLink => ({ raw, url, kind, key, usable: true, label: KIND_NAMES[kind] });
  if (host === 'b17.ru' || host.startsWith('b17.')) {
    if (parts.length === 1 && !B17_NOT_PROFILES.has(parts[0].toLowerCase())) return found('b17', parts[0]);
    return { ...none('B17, не профиль'), kind: 'b17' };
  }
  if (host === 't.me') {
    const name = parts[0] === 's' ? parts[1] : parts[0];
    return name ? found('telegram', name) : { ...none('Telegram?'), kind: 'telegram' };
  }
  if (host === 'instagram.com') return found('instagram', parts[0] ?? host);
  if (host === 'linkedin.com') return found('linkedin', parts[1] ?? host);
  if (host === 'taplink.cc') return found('taplink', parts[0] ?? host);
  if (host.includes('.') && !host.startsWith('.') && !host.endsWith('.')) return found('site', host);
  return none('Не ссылка');
}

function decodeSafe(part: string): string {
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}

export interface TherapistEntry {
  line: string;
  name: string;
  links: ClassifiedLink[];
  usable: boolean;
}

/** One entry per non-empty line; repeated lines count once. */
export function parseEntries(input: string): TherapistEntry[] {
  const seen = new Set<string>();
  const out: TherapistEntry[] = [];
  for (const rawLine of input.split(/\r?\n/)) {
    const parts = rawLine.split(/[\s,]+/).filter(Boolean);
    if (parts.length === 0) continue;
    const line = parts.join(' ');
    if (seen.has(line)) continue;
    seen.add(line);
    const links = parts.map(classifyLink);
    const first = links.find((l) => l.usable);
    out.push({ line, name: first ? first.key : 'Без имени', links, usable: !!first });
  }
  return out;
}

/** The Russian plural of "терапевт" after a count. */
export function therapistsWord(n: number): string {
  const tens = n % 100;
  const ones = n % 10;
  if (tens >= 11 && tens <= 14) return 'терапевтов';
  if (ones === 1) return 'терапевт';
  if (ones >= 2 && ones <= 4) return 'терапевта';
  return 'терапевтов';
}

export interface DraftSource {
  kind: string;
  url: string;
  ok: boolean;
}

export type BuildResult =
  | { state: 'working' }
  | {
      state: 'ok';
      token: string;
      name: string;
      city: string;
      approach: string;
      sources: DraftSource[];
      completeness: number;
      missing: string[];
      reused: boolean;
    }
  | { state: 'opted_out' }
  | { state: 'no_sources' }
  | { state: 'error' };

const str = (x: unknown) => (typeof x === 'string' ? x : '');

/** A reply of "generate" as the page shows it; anything unexpected is an error. */
export function readBuildReply(reply: unknown): BuildResult {
  if (typeof reply !== 'object' || reply === null) return { state: 'error' };
  const r = reply as Record<string, unknown>;
  if (r.state === 'opted_out') return { state: 'opted_out' };
  if (r.state === 'no_sources') return { state: 'no_sources' };
  if (r.state !== 'ok' || !isDraftToken(r.token)) return { state: 'error' };
  const score = typeof r.completeness === 'number' && Number.isFinite(r.completeness) ? Math.round(r.completeness) : 0;
  return {
    state: 'ok',
    token: r.token,
    name: str(r.name),
    city: str(r.city),
    approach: str(r.approach),
    sources: Array.isArray(r.sources)
      ? r.sources
          .filter((s): s is Record<string, unknown> => typeof s === 'object' && s !== null)
          .map((s) => ({ kind: str(s.kind), url: str(s.url), ok: s.ok === true }))
      : [],
    completeness: Math.min(100, Math.max(0, score)),
    missing: Array.isArray(r.missing) ? r.missing.filter((m): m is string => typeof m === 'string') : [],
    reused: r.reused === true,
  };
}

/** Entries that a build sends: not finished already, not opted out, not without sources. */
export const needsBuild = (r: BuildResult | undefined) => !r || r.state === 'working' || r.state === 'error';

const SHORT_WORDS = 'а|в|и|к|о|с|у|я|во|до|за|из|ко|на|не|ни|но|об|от|по|со|для|без|под|над|при|про|что|как|или|это';
const AFTER_SHORT_WORD = new RegExp(`(?<=^|[\\s(\\[{«"'“”„])(${SHORT_WORDS}) `, 'giu');
const DIGIT_BEFORE = /(\d) (?=[\p{L}₽€$%])/gu;

/** Keeps short Russian words and numbers with what follows them on one line. */
export const typograph = (text: string) => text.replace(AFTER_SHORT_WORD, '$1\u00A0').replace(DIGIT_BEFORE, '$1\u00A0');

export const PLACEHOLDERS = ['{имя}', '{ссылка}', '{город}', '{подход}', '{источники}'] as const;

export interface LetterValues {
  name: string;
  link: string;
  city: string;
  approach: string;
  kinds: LinkKind[];
}

/** Distinct usable kinds of an entry's links, in first-seen order. */
export const sourceKinds = (e: TherapistEntry): LinkKind[] => [...new Set(e.links.filter((l) => l.usable && l.kind).map((l) => l.kind as LinkKind))];

export function renderLetter(template: string, v: LetterValues): string {
  const values: Record<(typeof PLACEHOLDERS)[number], string> = {
    '{имя}': v.name.trim().split(/\s+/)[0] ?? '',
    '{ссылка}': v.link,
    '{город}': v.city,
    '{подход}': v.approach,
    '{источники}': v.kinds.map((k) => KIND_NAMES[k]).join(', '),
  };
  return typograph(PLACEHOLDERS.reduce((t, p) => t.split(p).join(values[p]), template));
}

export const DEFAULT_LETTER = [
  'Здравствуйте, {имя}!',
  '',
  'Пишу вам из команды Vantor — это сервис для психологов. Мы собрали черновик вашего личного сайта по вашим публичным профилям ({источники}).',
  '',
  'Посмотреть его можно по ссылке, которую видите только вы: {ссылка}',
  '',
  'Если сайт понравится, нажмите «Забрать» — это бесплатно. Если нет, нажмите «Удалить»: черновик исчезнет, и писем больше не будет.',
].join('\n');

/** Runs `work` over the items with at most `limit` calls in flight; each result is handed on as it arrives. */
export async function runLimited<T, R>(items: readonly T[], limit: number, work: (item: T) => Promise<R>, done: (item: T, result: R) => void): Promise<void> {
  let next = 0;
  const lane = async () => {
    while (next < items.length) {
      const item = items[next];
      next += 1;
      done(item, await work(item));
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, lane));
}

export const BUILD_CONCURRENCY = 3;
/** Messages of all entries joined for one copy. */
export const joinLetters = (letters: string[]) => letters.join('\n\n---\n\n');
