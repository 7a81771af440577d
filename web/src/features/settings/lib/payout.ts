// Payout details: normalising and checking the value before it is sent. The value itself never
// appears in a result's problem, so a problem can be logged or reported as it is.
import { looksLikeEmail } from './email';

export const PAYOUT_METHODS = ['wise', 'paypal', 'sepa', 'pix', 'sbp', 'card', 'usdt'] as const;
export type PayoutMethod = (typeof PAYOUT_METHODS)[number];
export const USDT_NETWORKS = ['TRC-20', 'ERC-20', 'BEP-20'] as const;
export type UsdtNetwork = (typeof USDT_NETWORKS)[number];
export const DEFAULT_NETWORK: UsdtNetwork = 'TRC-20';

/** Methods with a second field: holder name, bank or network. */
export function hasExtra(method: PayoutMethod): boolean {
  return method === 'sepa' || method === 'sbp' || method === 'usdt';
}

export function normalizePayout(method: PayoutMethod, value: string): string {
  const v = value.trim();
  if (method === 'sepa') return v.replace(/\s+/g, '').toUpperCase();
  if (method === 'sbp' || method === 'card') return v.replace(/\D+/g, '');
  return v;
}

export type PayoutCheck = { ok: true; value: string; extra: string | null } | { ok: false; field: 'value' | 'extra' };

const IBAN = /^[A-Z]{2}\d{2}[A-Z0-9]{11,30}$/;
const TRON = /^T[1-9A-HJ-NP-Za-km-z]{33}$/;
const EVM = /^0x[0-9a-fA-F]{40}$/;

export function checkPayout(method: PayoutMethod, raw: string, rawExtra: string): PayoutCheck {
  const value = normalizePayout(method, raw);
  const extra = rawExtra.trim();
  const bad = (field: 'value' | 'extra'): PayoutCheck => ({ ok: false, field });
  switch (method) {
    case 'wise':
    case 'paypal':
      return looksLikeEmail(value) ? { ok: true, value, extra: null } : bad('value');
    case 'sepa':
      if (!IBAN.test(value)) return bad('value');
      return extra.length >= 2 ? { ok: true, value, extra } : bad('extra');
    case 'pix':
      return value.length >= 5 ? { ok: true, value, extra: null } : bad('value');
    case 'sbp':
      if (value.length < 10 || value.length > 15) return bad('value');
      return extra.length >= 2 ? { ok: true, value, extra } : bad('extra');
    case 'card':
      return value.length >= 16 && value.length <= 19 ? { ok: true, value, extra: null } : bad('value');
    case 'usdt': {
      const network = (USDT_NETWORKS as readonly string[]).includes(extra) ? extra : DEFAULT_NETWORK;
      return (network === 'TRC-20' ? TRON : EVM).test(value) ? { ok: true, value, extra: network } : bad('value');
    }
  }
}
