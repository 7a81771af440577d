// Changes the content editor makes to the whole document: adding, removing, switching and moving
// blocks, and the schedule figures the editors read.
import { type BlockId, insertBlock } from './blocks';
import type { FaqItem, SiteContent, SiteSettings } from './document';

export interface ScheduleSummary {
  sessionMin: number;
  cancelHours: number;
  rescheduleHours: number;
  onlineBooking: boolean;
  /** Promised reply time in hours; null when none is set. */
  replyHours: number | null;
}

const count = (x: unknown, fallback: number) => (typeof x === 'number' && Number.isFinite(x) && x >= 0 ? Math.round(x) : fallback);

/** The schedule's stored settings as the editors need them; missing or odd values take the schedule's defaults. */
export function scheduleSummary(raw: unknown): ScheduleSummary {
  const s = typeof raw === 'object' && raw !== null && !Array.isArray(raw) ? (raw as Record<string, unknown>) : {};
  const reply = count(s.responseHours, 0);
  return {
    sessionMin: count(s.sessionDurationMin, 60) || 60,
    cancelHours: count(s.cancellationNoticeHours, 24),
    rescheduleHours: count(s.rescheduleNoticeHours, 24),
    onlineBooking: s.acceptingRequests === true,
    replyHours: reply > 0 ? reply : null,
  };
}

export interface AddContext {
  defaultFaq: readonly FaqItem[];
  /** The schedule preferences' currency symbol. */
  currencySymbol: string;
}

/** Adds a block in page order and shows it; FAQ gets the default questions and prices a currency when empty. */
export function addBlock(doc: SiteSettings, id: BlockId, ctx: AddContext): SiteSettings {
  let v: SiteContent = doc.v;
  if (id === 'faq' && v.faq.length === 0) v = { ...v, faq: ctx.defaultFaq.map((q) => ({ ...q, on: true })) };
  if (id === 'prices' && v.currency === '') v = { ...v, currency: ctx.currencySymbol.slice(0, 8) };
  return { ...doc, added: insertBlock(doc.added, id), on: { ...doc.on, [id]: true }, v };
}

/** Takes a block off the page; its content stays in the document so adding it again restores it. */
export function removeBlock(doc: SiteSettings, id: BlockId): SiteSettings {
  const on = { ...doc.on };
  delete on[id];
  return { ...doc, added: doc.added.filter((b) => b !== id), on };
}

export const toggleBlock = (doc: SiteSettings, id: BlockId, shown: boolean): SiteSettings => ({ ...doc, on: { ...doc.on, [id]: shown } });

/** Moves an added block from one place to another (indexes into `added`); out-of-range moves change nothing. */
export function moveBlock(doc: SiteSettings, from: number, to: number): SiteSettings {
  const n = doc.added.length;
  if (from === to || from < 0 || to < 0 || from >= n || to >= n) return doc;
  const added = [...doc.added];
  const [id] = added.splice(from, 1);
  added.splice(to, 0, id as BlockId);
  return { ...doc, added };
}

/** Moves an item of a list (reviews, colleagues, steps) the same way. */
export function moveItem<T>(list: readonly T[], from: number, to: number): T[] {
  if (from === to || from < 0 || to < 0 || from >= list.length || to >= list.length) return [...list];
  const out = [...list];
  const [x] = out.splice(from, 1);
  out.splice(to, 0, x as T);
  return out;
}

/** A numeric field's text with everything but digits left out. */
export const digitsOnly = (s: string) => s.replace(/\D/g, '');
