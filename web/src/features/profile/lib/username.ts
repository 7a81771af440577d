// Website usernames: the rules, the slug made from a name, and a free suggestion.
export const USERNAME_MIN = 3;
export const USERNAME_MAX = 30;

export type UsernameProblem = 'empty' | 'tooShort' | 'tooLong' | 'invalid' | 'reserved';
export type Availability = 'checking' | 'available' | 'taken' | 'unknown';
export type UsernameState = UsernameProblem | Availability;

const RESERVED = new Set(
  (
    'about admin api app assets blog book booking contact docs help login logout me privacy pricing profile public root vantor ' +
    'settings signup static status support terms www download changelog waitlist brand product media apps integrations ' +
    'illustrations _next 404 t compare checkout index beta legal mac dmg zoom robots sitemap favicon llms account auth oauth ' +
    'callback signin signout register join invite verify unsubscribe dashboard home new null undefined test features vaxo site ' +
    'sites therapist therapists directory search windows ios android web desktop mobile meet google telegram careers jobs team ' +
    'teams press partners affiliate referral security trust faq guide guides resources learn news updates roadmap community ' +
    'events enterprise clinic founders gift cookies gdpr dpa impressum imprint refund refunds accessibility billing plans ' +
    'upgrade subscribe schedule calendar embed widget share cdn mail email create parsing draft drafts testy samootsinka uninstalled'
  ).split(' '),
);

// Names containing one of these are refused like reserved ones.
const OFFENSIVE = ['fuck', 'shit', 'cunt', 'nigger', 'whore', 'blyad', 'blyat', 'suka', 'pizdec', 'huesos'];

export function isReserved(text: string): boolean {
  const n = text.trim().toLowerCase();
  return RESERVED.has(n) || OFFENSIVE.some((w) => n.includes(w));
}

/** The first rule the name breaks, or null when it may be used. */
export function validateUsername(text: string): UsernameProblem | null {
  const n = text.trim().toLowerCase();
  if (n.length === 0) return 'empty';
  if (n.length < USERNAME_MIN) return 'tooShort';
  if (n.length > USERNAME_MAX) return 'tooLong';
  if (!/^[a-z0-9_]+$/.test(n) || n.startsWith('_') || n.endsWith('_')) return 'invalid';
  if (isReserved(n)) return 'reserved';
  return null;
}

const SPECIAL: Record<string, string> = {
  ё: 'e', ж: 'zh', й: 'y', х: 'kh', ц: 'ts', ч: 'ch', ш: 'sh', щ: 'sch', ъ: '', ь: '', ю: 'yu', я: 'ya', ß: 'ss',
};
const PLAIN: Record<string, string> = {
  а: 'a', б: 'b', в: 'v', г: 'g', д: 'd', е: 'e', з: 'z', и: 'i', к: 'k', л: 'l', м: 'm', н: 'n', о: 'o', п: 'p', р: 'r',
  с: 's', т: 't', у: 'u', ф: 'f', ы: 'y', э: 'e',
};

const trimUnderscores = (s: string) => s.replace(/^_+|_+$/g, '');

export function slugify(text: string): string {
  let s = text.trim().toLowerCase().normalize('NFC');
  s = Array.from(s, (c) => SPECIAL[c] ?? c).join('');
  s = s.normalize('NFD').replace(/\p{M}/gu, '').normalize('NFC');
  s = Array.from(s, (c) => PLAIN[c] ?? c).join('');
  s = s.replace(/[^a-z0-9_]+/g, '_').replace(/_+/g, '_');
  // Cutting can leave a trailing "_", which no username may have.
  return trimUnderscores(trimUnderscores(s).slice(0, USERNAME_MAX));
}

export function randomUsername(random: () => number = Math.random): string {
  let digits = '';
  for (let i = 0; i < 6; i += 1) digits += String(Math.floor(random() * 10) % 10);
  return `therapist_${digits}`;
}

export type AvailabilityCheck = (name: string) => Promise<'available' | 'taken' | 'unknown'>;

/** A free username from the display name or the e-mail, or '' when none fits. */
export async function suggestUsername(input: { displayName?: string | null; email?: string | null }, check: AvailabilityCheck): Promise<string> {
  let slug = slugify(input.displayName ?? '');
  if (slug.length < USERNAME_MIN) slug = slugify((input.email ?? '').split('@')[0] ?? '');
  if (slug.length < USERNAME_MIN || isReserved(slug)) return '';
  const candidates = [slug];
  for (let i = 1; i <= 9; i += 1) candidates.push(`${trimUnderscores(slug.slice(0, USERNAME_MAX - 1))}${i}`);
  for (const c of candidates) {
    const state = await check(c);
    if (state === 'available' || state === 'unknown') return c;
  }
  return '';
}
