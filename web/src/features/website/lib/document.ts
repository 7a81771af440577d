// The website settings document and its normalisation: total (any input gives a document) and
// idempotent (normalising a normalised document changes nothing).
import { type BlockId, DEFAULT_ADDED, isBlockId } from './blocks';
import { isFontId, isShapeId } from './fonts';
import { colleagueUsername } from './links';
import { isDark, parsePalette, resolvePalette } from './palettes';

export const SOCIAL_TYPES = [
  'telegram',
  'whatsapp',
  'instagram',
  'youtube',
  'vk',
  'b17',
  'email',
  'facebook',
  'linkedin',
  'tiktok',
  'viber',
  'psychologytoday',
  'doctoralia',
  'doctolib',
  'link',
] as const;
export type SocialType = (typeof SOCIAL_TYPES)[number];

export type BookMode = 'booking' | 'tg' | 'wa' | 'link';
export type Format = 'online' | 'inperson';
export type ReviewKind = 'text' | 'image' | 'video' | 'post';
export type ProjectKind = 'book' | 'course' | 'podcast' | 'community' | 'app' | 'other';
export type ReviewsStyle = 'simple' | 'notes' | 'stack' | 'mosaic' | 'chat';

export interface Service {
  title: string;
  formats: Format[];
  dur: string;
  price: string;
  pkgN: string;
  pkgOff: string;
  hidden: boolean;
}
export interface Education {
  id: string;
  type: string;
  title: string;
  org: string;
  orgUrl: string;
  year: string;
  hours: string;
  scan: string;
  hidden: boolean;
}
export interface FaqItem {
  q: string;
  a: string;
  on: boolean;
}
export interface Social {
  t: SocialType;
  u: string;
}
export interface Link {
  url: string;
  title: string;
}
export interface Project {
  kind: ProjectKind;
  title: string;
  desc: string;
  url: string;
  price: string;
  free: boolean;
  cta: string;
  image: string;
}
export interface Review {
  id: string;
  kind: ReviewKind;
  text: string;
  by: string;
  avatar: string;
  link: string;
  image: string;
  url: string;
  source: string;
  hidden: boolean;
  date?: string;
}
export interface Colleague {
  id: string;
  name: string;
  photo: string;
  methods: string[];
  service: Service | null;
  fits: string;
  url: string;
  username: string;
  hidden: boolean;
}

export interface SiteContent {
  tagline: string;
  cta: string;
  bookMode: BookMode;
  bookUrl: string;
  about: string;
  requests: string;
  clients: string[];
  notwith: string;
  approachText: string;
  currency: string;
  priceOnRequest: boolean;
  services: Service[];
  edu: Education[];
  therapyFrom: string;
  supervision: '' | 'individual' | 'group';
  assoc: string;
  faq: FaqItem[];
  processSteps: string[];
  socials: Social[];
  links: Link[];
  tg: string;
  feeds: string[];
  video: string;
  personal: string;
  personalPhotos: string[];
  officePhotos: string[];
  groups: string;
  projects: Project[];
  address: string;
  reviews: Review[];
  reviewsStyle: ReviewsStyle;
  reviewsShowDates: boolean;
  colleaguesTitle: string;
  colleaguesIntro: string;
  colleagues: Colleague[];
  colleaguesStyle: 'cards' | 'list';
}

export interface SiteTheme {
  palette: string;
  mode: 'light' | 'dark';
  style?: { font: string; shape: string };
}

export interface SiteSettings {
  enabled: boolean;
  added: BlockId[];
  on: Partial<Record<BlockId, boolean>>;
  v: SiteContent;
  theme: SiteTheme;
}

export const NEW_DOCUMENT_PALETTE = 'photo-paper-neutral-1';
// What a theme that is present but unreadable stands for.
const MALFORMED_THEME_PALETTE = 'classic';

type Obj = Record<string, unknown>;
const isObj = (x: unknown): x is Obj => typeof x === 'object' && x !== null && !Array.isArray(x);
const obj = (x: unknown): Obj => (isObj(x) ? x : {});

/** Trimmed text cut to `max` (numbers become text); trimmed again so a second pass changes nothing. */
function text(x: unknown, max: number): string {
  const raw = typeof x === 'string' ? x : typeof x === 'number' && Number.isFinite(x) ? String(x) : '';
  return raw.trim().slice(0, max).trim();
}
/** Text without the characters `drop` matches, then cut. */
const filtered = (x: unknown, max: number, drop: RegExp) => text(text(x, Infinity).replace(drop, ''), max);
const digits = (x: unknown, max: number) => filtered(x, max, /\D/g);
const bool = (x: unknown, fallback: boolean) => (typeof x === 'boolean' ? x : fallback);
const oneOf = <T extends string>(x: unknown, allowed: readonly T[], fallback: T): T =>
  typeof x === 'string' && (allowed as readonly string[]).includes(x) ? (x as T) : fallback;

/** At most `max` valid items: `item` gives null for an invalid one. */
function list<T>(x: unknown, max: number, item: (raw: unknown, index: number) => T | null): T[] {
  if (!Array.isArray(x)) return [];
  const out: T[] = [];
  x.forEach((raw, i) => {
    if (out.length >= max) return;
    const v = item(raw, i);
    if (v !== null) out.push(v);
  });
  return out;
}
const texts = (x: unknown, max: number, each: number) => list(x, max, (r) => text(r, each) || null);

const FORMATS: readonly Format[] = ['online', 'inperson'];

export function normaliseService(raw: unknown): Service | null {
  const s = obj(raw);
  const title = text(s.title, 200);
  if (!title) return null;
  const formats = [...new Set(list(s.formats, 5, (f) => (typeof f === 'string' && FORMATS.includes(f as Format) ? (f as Format) : null)))];
  return {
    title,
    formats,
    dur: digits(s.dur, 8),
    price: filtered(s.price, 16, /[^\d.,]/g),
    pkgN: digits(s.pkgN, 8),
    pkgOff: digits(s.pkgOff, 8),
    hidden: bool(s.hidden, false),
  };
}

function education(raw: unknown): Education | null {
  const e = obj(raw);
  const item = {
    id: text(e.id, 40),
    type: text(e.type, 80),
    title: text(e.title, 200),
    org: text(e.org, 200),
    orgUrl: text(e.orgUrl, 500),
    year: text(e.year, 8),
    hours: text(e.hours, 8),
    scan: text(e.scan, 500),
    hidden: bool(e.hidden, false),
  };
  return item.title || item.scan ? item : null;
}

const REVIEW_KINDS: readonly ReviewKind[] = ['text', 'image', 'video', 'post'];
const MONTH = /^\d{4}-(0[1-9]|1[0-2])$/;

function review(raw: unknown, index: number): Review | null {
  const r = obj(raw);
  const item: Review = {
    id: text(r.id, 40) || `r${index}`,
    kind: oneOf(r.kind, REVIEW_KINDS, 'text'),
    text: text(r.text, 2000),
    by: text(r.by, 80),
    avatar: text(r.avatar, 500),
    link: text(r.link, 500),
    image: text(r.image, 500),
    url: text(r.url, 500),
    source: text(r.source, 60),
    hidden: bool(r.hidden, false),
  };
  const date = text(r.date, 7);
  if (MONTH.test(date)) item.date = date;
  const complete = item.kind === 'text' ? item.text : item.kind === 'image' ? item.image : item.url;
  return complete ? item : null;
}

const PROJECT_KINDS: readonly ProjectKind[] = ['book', 'course', 'podcast', 'community', 'app', 'other'];

function project(raw: unknown): Project | null {
  const p = obj(raw);
  const title = text(p.title, 120);
  if (!title) return null;
  return {
    kind: oneOf(p.kind, PROJECT_KINDS, 'other'),
    title,
    desc: text(p.desc, 300),
    url: text(p.url, 500),
    price: text(p.price, 24),
    free: bool(p.free, false),
    cta: text(p.cta, 40),
    image: text(p.image, 500),
  };
}

function colleague(raw: unknown, index: number): Colleague | null {
  const c = obj(raw);
  const url = text(c.url, 500);
  const item: Colleague = {
    id: text(c.id, 40) || `c${index}`,
    name: text(c.name, 120),
    photo: text(c.photo, 500),
    methods: texts(c.methods, 5, 60),
    service: c.service == null ? null : normaliseService(c.service),
    fits: text(c.fits, 300),
    url,
    username: colleagueUsername(url) ?? '',
    hidden: bool(c.hidden, false),
  };
  return item.name || item.username || item.photo || item.fits ? item : null;
}

/** The older single channel as a feed: "@" added to a bare name. */
function feedFromTg(tg: string): string[] {
  if (!tg) return [];
  return [/^[A-Za-z0-9_]+$/.test(tg) ? `@${tg}` : tg];
}

export function normaliseContent(raw: unknown): SiteContent {
  const v = obj(raw);
  const tg = text(v.tg, 100);
  const reviews =
    typeof v.reviews === 'string' ? list([{ id: 'r0', kind: 'text', text: v.reviews }], 1, review) : list(v.reviews, 30, review);
  return {
    tagline: text(v.tagline, 300),
    cta: text(v.cta, 80),
    bookMode: oneOf(v.bookMode, ['booking', 'tg', 'wa', 'link'] as const, 'booking'),
    bookUrl: text(v.bookUrl, 500),
    about: text(v.about, 5000),
    requests: text(v.requests, 1000),
    clients: texts(v.clients, 10, 200),
    notwith: text(v.notwith, 500),
    approachText: text(v.approachText, 5000),
    currency: text(v.currency, 8),
    priceOnRequest: bool(v.priceOnRequest, false),
    services: list(v.services, 20, normaliseService),
    edu: list(v.edu, 30, education),
    therapyFrom: text(v.therapyFrom, 8),
    supervision: oneOf(v.supervision, ['', 'individual', 'group'] as const, ''),
    assoc: text(v.assoc, 300),
    faq: list(v.faq, 30, (r) => {
      const f = obj(r);
      const q = text(f.q, 300);
      return q ? { q, a: text(f.a, 2000), on: bool(f.on, true) } : null;
    }),
    processSteps: texts(v.processSteps, 8, 300),
    socials: list(v.socials, 12, (r) => {
      const s = obj(r);
      const u = text(s.u, 300);
      return u && typeof s.t === 'string' && (SOCIAL_TYPES as readonly string[]).includes(s.t) ? { t: s.t as SocialType, u } : null;
    }),
    links: list(v.links, 20, (r) => {
      const l = obj(r);
      const url = text(l.url, 500);
      return url ? { url, title: text(l.title, 300) } : null;
    }),
    tg,
    feeds: v.feeds === undefined ? feedFromTg(tg) : texts(v.feeds, 5, 500),
    video: text(v.video, 500),
    personal: text(v.personal, 5000),
    personalPhotos: texts(v.personalPhotos, 12, 500),
    officePhotos: texts(v.officePhotos, 12, 500),
    groups: text(v.groups, 2000),
    projects: list(v.projects, 12, project),
    address: text(v.address, 300),
    reviews,
    reviewsStyle: oneOf(v.reviewsStyle, ['simple', 'notes', 'stack', 'mosaic', 'chat'] as const, 'simple'),
    reviewsShowDates: bool(v.reviewsShowDates, false),
    colleaguesTitle: text(v.colleaguesTitle, 120),
    colleaguesIntro: text(v.colleaguesIntro, 500),
    colleagues: list(v.colleagues, 12, colleague),
    colleaguesStyle: oneOf(v.colleaguesStyle, ['cards', 'list'] as const, 'cards'),
  };
}

const PALETTE_TEXT = /^[a-z0-9-]{1,32}$/;

/** Theme: a missing one is the new document's; one present but unreadable reads as "classic", light. */
export function normaliseTheme(raw: unknown): SiteTheme {
  if (raw === undefined) return { palette: NEW_DOCUMENT_PALETTE, mode: 'light' };
  const t = obj(raw);
  const readable = isObj(raw) && typeof t.palette === 'string' && PALETTE_TEXT.test(t.palette);
  const stored = readable ? (t.palette as string) : MALFORMED_THEME_PALETTE;
  const palette = resolvePalette(stored, readable && t.mode === 'dark' ? 'dark' : 'light');
  // The palette's character decides light or dark, so the two never disagree.
  const parsed = parsePalette(palette);
  const theme: SiteTheme = { palette, mode: parsed && isDark(parsed.character) ? 'dark' : 'light' };
  if (isObj(t.style)) {
    theme.style = {
      font: isFontId(t.style.font) ? t.style.font : 'modern',
      shape: isShapeId(t.style.shape) ? t.style.shape : 'round',
    };
  }
  return theme;
}

/** Any stored value as a valid document; a missing or malformed one gives the defaults. */
export function normaliseSettings(raw: unknown): SiteSettings {
  const d = obj(raw);
  const added = Array.isArray(d.added) ? [...new Set(d.added.filter(isBlockId))] : [...DEFAULT_ADDED];
  const on: Partial<Record<BlockId, boolean>> = {};
  for (const [k, flag] of Object.entries(obj(d.on))) if (isBlockId(k) && typeof flag === 'boolean') on[k] = flag;
  return {
    enabled: bool(d.enabled, true),
    added,
    on,
    v: normaliseContent(d.v),
    theme: normaliseTheme(isObj(raw) ? d.theme : undefined),
  };
}

/** Whether a block of the document shows on the page (a missing switch means shown). */
export const isShown = (doc: SiteSettings, id: BlockId) => doc.added.includes(id) && doc.on[id] !== false;
