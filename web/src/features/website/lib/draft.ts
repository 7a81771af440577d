// The site creation wizard's answers, draft tokens, and the settings document built from the answers.
import { BLOCK_ORDER, type BlockId } from './blocks';
import { effectiveBookMode } from './content';
import {
  type FaqItem,
  type Format,
  NEW_DOCUMENT_PALETTE,
  type SiteContent,
  type SiteSettings,
  normaliseContent,
} from './document';
import { checkLink } from './links';

const TOKEN = /^[A-Za-z0-9_-]{22,64}$/;
export const isDraftToken = (x: unknown): x is string => typeof x === 'string' && TOKEN.test(x);

/** The draft's address on the draft host. */
export const draftAddress = (draftHost: string, token: string) => `${draftHost.replace(/\/+$/, '')}/i/${encodeURIComponent(token)}`;

export interface WizardAnswers {
  version: 1;
  name: string;
  username: string;
  usernameTouched: boolean;
  formats: Format[];
  city: string;
  address: string;
  languagesText: string;
  yearsBucket: number | null;
  methodSlugs: string[];
  values: SiteContent;
}

type Obj = Record<string, unknown>;
const text = (x: unknown, max: number) => (typeof x === 'string' ? x.slice(0, max) : '');

/** A saved answer set as the wizard uses it; null when it is not version 1 or not an object. */
export function readAnswers(raw: unknown): WizardAnswers | null {
  if (typeof raw !== 'object' || raw === null || Array.isArray(raw)) return null;
  const a = raw as Obj;
  if (a.version !== 1) return null;
  const formats = Array.isArray(a.formats) ? [...new Set(a.formats.filter((f): f is Format => f === 'online' || f === 'inperson'))] : [];
  const bucket = a.yearsBucket;
  return {
    version: 1,
    name: text(a.name, 200),
    username: text(a.username, 60),
    usernameTouched: a.usernameTouched === true,
    formats,
    city: text(a.city, 200),
    address: text(a.address, 300),
    languagesText: text(a.languagesText, 400),
    yearsBucket: typeof bucket === 'number' && Number.isInteger(bucket) && bucket >= 0 && bucket <= 4 ? bucket : null,
    methodSlugs: Array.isArray(a.methodSlugs)
      ? a.methodSlugs.filter((s): s is string => typeof s === 'string' && s.length > 0 && s.length <= 80).slice(0, 12)
      : [],
    values: normaliseContent(a.values),
  };
}

export type DraftOpening = { screen: 'gone' } | { screen: 'steps'; answers: WizardAnswers; photoUrl: string | null };

/** Opens a draft from the address's "draft" value; a malformed token is gone without asking the service. */
export async function openDraft(
  token: string,
  loadAnswers: (token: string) => Promise<{ state: string; answers?: unknown; photoUrl?: unknown }>,
): Promise<DraftOpening> {
  if (!isDraftToken(token)) return { screen: 'gone' };
  const reply = await loadAnswers(token);
  const answers = reply.state === 'ok' ? readAnswers(reply.answers) : null;
  if (!answers) return { screen: 'gone' };
  return { screen: 'steps', answers, photoUrl: typeof reply.photoUrl === 'string' ? reply.photoUrl : null };
}

/** Where sessions happen; none chosen counts as online. */
export const chosenFormats = (a: WizardAnswers): Format[] => (a.formats.length > 0 ? a.formats : ['online']);

export interface ComposeTexts {
  /** The locale's "About me" sentence from method names, city and formats. */
  about: (p: { methods: string[]; city: string; formats: Format[] }) => string;
  /** The default FAQ questions marked on. */
  defaultFaq: FaqItem[];
}

const hasSocial = (v: SiteContent, t: string) => v.socials.some((s) => s.t === t);

/** The settings document the wizard sends. */
export function composeSettings(a: WizardAnswers, methodNames: string[], texts: ComposeTexts): SiteSettings {
  const v = normaliseContent(a.values);
  const formats = chosenFormats(a);
  const inPerson = formats.includes('inperson');
  const city = a.city.trim();
  if (v.about === '') v.about = normaliseContent({ about: texts.about({ methods: methodNames, city: inPerson ? city : '', formats }) }).about;
  v.services = v.services.map((s) => {
    const kept = s.formats.filter((f) => formats.includes(f));
    return { ...s, formats: kept.length > 0 ? kept : [...formats] };
  });
  v.feeds = v.feeds.map((f) => f.trim()).filter(Boolean);
  v.faq = texts.defaultFaq.map((q) => ({ ...q, on: true }));
  let mode = effectiveBookMode(v);
  if (mode === 'booking') {
    // No calendar exists before an account does: a messenger stands in unless e-mail reaches the therapist.
    if (hasSocial(v, 'email')) mode = 'booking';
    else if (hasSocial(v, 'telegram')) mode = 'tg';
    else if (hasSocial(v, 'whatsapp')) mode = 'wa';
  }
  v.bookMode = mode;
  v.bookUrl = checkLink(v.bookUrl) ?? '';
  const office = a.address.trim();
  v.address = inPerson && office ? (city && !office.toLowerCase().includes(city.toLowerCase()) ? `${office}, ${city}` : office) : '';
  const visible = v.services.filter((s) => !s.hidden);
  const wanted: Partial<Record<BlockId, boolean>> = {
    about: true,
    req: v.requests !== '' || v.clients.length > 0 || v.notwith !== '',
    prices: visible.some((s) => s.price !== '') || (v.priceOnRequest && visible.length > 0),
    edu: v.edu.length > 0 || v.supervision !== '' || v.therapyFrom !== '' || v.assoc !== '',
    projects: v.projects.length > 0,
    personal: v.personalPhotos.length > 0,
    approach: true,
    process: true,
    faq: true,
    blog: v.feeds.length > 0,
    office: v.address !== '',
    crisis: true,
  };
  return {
    enabled: true,
    added: BLOCK_ORDER.filter((b) => wanted[b] === true),
    on: {},
    v: normaliseContent(v),
    theme: { palette: NEW_DOCUMENT_PALETTE, mode: 'light' },
  };
}

export interface DraftProfile {
  displayName: string;
  username: string | null;
  methodSlugs: string[];
  yearsBucket: number | null;
  city: string;
  countryCode: string | null;
  languages: string[];
  contactEmail: string | null;
}

export function draftProfile(a: WizardAnswers, countryCode: string | null): DraftProfile {
  const username = a.username.trim().toLowerCase();
  return {
    displayName: a.name.trim(),
    username: username || null,
    methodSlugs: a.methodSlugs,
    yearsBucket: a.yearsBucket,
    city: a.city.trim(),
    countryCode,
    languages: a.languagesText
      .split(',')
      .map((l) => l.trim().slice(0, 40))
      .filter(Boolean)
      .slice(0, 10),
    contactEmail: a.values.socials.find((s) => s.t === 'email')?.u ?? null,
  };
}
