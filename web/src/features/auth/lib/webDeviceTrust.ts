// In an ordinary browser only: idle sign-out after 7 days on one's own computer, 2 hours on a shared one.
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';

export const TRUST_KEY = 'vantor:web-device-trust:v1';
export const ACTIVITY_KEY = 'vantor:web-last-activity:v1';
export const OWN_LIMIT_MS = 604_800_000;
export const SHARED_LIMIT_MS = 7_200_000;
export const WARN_BEFORE_MS = 300_000;
export const ACTIVITY_STEP_MS = 15_000;

export type Trust = 'own' | 'shared';

export function storedTrust(): Trust | null {
  const v = readLocal(TRUST_KEY);
  return v === 'own' || v === 'shared' ? v : null;
}

export function storeTrust(t: Trust): void {
  writeLocal(TRUST_KEY, t);
}

/** What to do for a signed-in user: use a trust, or ask on a new browser of a web-experienced account. */
export function decideTrust(usedWebBefore: boolean): { trust: Trust; ask: boolean; markAccount: boolean } {
  const stored = storedTrust();
  if (stored) return { trust: stored, ask: false, markAccount: false };
  if (usedWebBefore) return { trust: 'shared', ask: true, markAccount: false };
  return { trust: 'own', ask: false, markAccount: true };
}

export function lastActivity(): number | null {
  const v = Number(readLocal(ACTIVITY_KEY));
  return Number.isFinite(v) && v > 0 ? v : null;
}

let lastWrite = 0;
export function noteActivity(now: number, force = false): void {
  if (!force && now - lastWrite < ACTIVITY_STEP_MS) return;
  lastWrite = now;
  writeLocal(ACTIVITY_KEY, String(now));
}

export function forgetActivity(): void {
  removeLocal(ACTIVITY_KEY);
  lastWrite = 0;
}

export type IdleVerdict = 'ok' | 'warn' | 'sign_out';

export function idleVerdict(trust: Trust, now: number, last: number | null): IdleVerdict {
  if (last === null) return 'ok';
  const limit = trust === 'own' ? OWN_LIMIT_MS : SHARED_LIMIT_MS;
  const idle = now - last;
  if (idle >= limit) return 'sign_out';
  if (trust === 'shared' && idle >= limit - WARN_BEFORE_MS) return 'warn';
  return 'ok';
}

export function resetDeviceTrustForTests(): void {
  lastWrite = 0;
}
