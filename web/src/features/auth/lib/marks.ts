// Marks that bridge the round trip through the system browser, and the legal consent.
import { readJson, readLocal, removeLocal, writeLocal } from '@/lib/storage';

export const STARTED_AT_KEY = 'vantor:auth-started-at';
export const STARTED_EMAIL_KEY = 'vantor:auth-started-email';
export const CONSENT_KEY = 'vantor:account-legal-consent';
const START_VALID_MS = 3_600_000;

export function markSignInStarted(email?: string): void {
  writeLocal(STARTED_AT_KEY, String(Date.now()));
  if (email) writeLocal(STARTED_EMAIL_KEY, email);
  else removeLocal(STARTED_EMAIL_KEY);
}

export interface SignInStart {
  at: number;
  email: string | null;
}

/** The start when it lies 0 to one hour back, else null. Does not remove it. */
export function peekSignInStarted(now = Date.now()): SignInStart | null {
  const at = Number(readLocal(STARTED_AT_KEY));
  if (!Number.isFinite(at) || at <= 0) return null;
  const age = now - at;
  if (age < 0 || age > START_VALID_MS) return null;
  return { at, email: readLocal(STARTED_EMAIL_KEY) };
}

export function clearSignInStarted(): void {
  removeLocal(STARTED_AT_KEY);
  removeLocal(STARTED_EMAIL_KEY);
}

/** Reads and removes both marks; true when the start was valid. */
export function consumeSignInStarted(now = Date.now()): boolean {
  const valid = peekSignInStarted(now) !== null;
  clearSignInStarted();
  return valid;
}

export function hasLegalConsent(): boolean {
  const v = readJson<{ acceptedAt?: unknown }>(CONSENT_KEY);
  if (!v || typeof v !== 'object' || typeof v.acceptedAt !== 'string') return false;
  return !Number.isNaN(Date.parse(v.acceptedAt));
}

export function setLegalConsent(on: boolean): void {
  if (on) writeLocal(CONSENT_KEY, JSON.stringify({ acceptedAt: new Date().toISOString() }));
  else removeLocal(CONSENT_KEY);
}

/** Trimmed, lower-cased; null when it is not an address. */
export function normalizeEmail(raw: string): string | null {
  const e = raw.trim().toLowerCase();
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(e) ? e : null;
}
