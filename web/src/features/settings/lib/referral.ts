// The partner program's summary as the page uses it, and how its amounts are written.
import { PAYOUT_METHODS, type PayoutMethod } from './payout';
import type { Payout } from './payoutNotifier';

export const MIN_PAYOUT_CENTS = 10_000;

export interface ReferralSummary {
  link: string;
  signedUp: number;
  paid: number;
  dueCents: number;
  method: PayoutMethod | null;
  masked: string;
  extra: string;
  payouts: Payout[];
}

const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
const text = (v: unknown) => (typeof v === 'string' ? v : '');

/** The service's answer; null without a link (the section is then hidden). */
export function parseSummary(raw: unknown): ReferralSummary | null {
  const r = raw && typeof raw === 'object' ? (raw as Record<string, unknown>) : null;
  if (!r || typeof r.link !== 'string' || !r.link) return null;
  const method = (PAYOUT_METHODS as readonly string[]).includes(text(r.payout_method)) ? (r.payout_method as PayoutMethod) : null;
  const payouts = (Array.isArray(r.payouts) ? r.payouts : [])
    .filter((p): p is Record<string, unknown> => !!p && typeof p === 'object' && typeof p.id === 'string' && !!p.id && typeof p.month === 'string' && !!p.month)
    .map((p) => ({ id: p.id as string, month: p.month as string, cents: num(p.cents), seen: p.seen === true, first: p.first === true }));
  return { link: r.link, signedUp: num(r.signed_up), paid: num(r.paid), dueCents: num(r.payout_due_cents), method, masked: text(r.payout_masked), extra: text(r.payout_extra), payouts };
}

/** US dollars in the locale's format; cents only when the amount is not whole dollars. */
export function formatUsd(cents: number, locale: string): string {
  const whole = cents % 100 === 0;
  return new Intl.NumberFormat(locale, { style: 'currency', currency: 'USD', minimumFractionDigits: whole ? 0 : 2, maximumFractionDigits: whole ? 0 : 2 }).format(cents / 100);
}

/** What is still missing to the minimum payout; null when nothing is due or the minimum is reached. */
export function remainingToMinimum(dueCents: number): number | null {
  return dueCents > 0 && dueCents < MIN_PAYOUT_CENTS ? MIN_PAYOUT_CENTS - dueCents : null;
}

/** The link as shown: without its scheme. */
export function shownLink(link: string): string {
  return link.replace(/^https?:\/\//, '');
}
