// The pending site-draft claim kept across the sign-in round trip.
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';

const TOKEN_RE = /^[A-Za-z0-9_-]{22,64}$/;
const MAX_AGE_MS = 3_600_000;

export function isClaimToken(v: unknown): v is string {
  return typeof v === 'string' && TOKEN_RE.test(v);
}

export function storePendingClaim(token: string, block: string | null): void {
  if (!isClaimToken(token)) return;
  writeLocal('vantor:pending-site-claim', token);
  writeLocal('vantor:pending-site-claim-at', String(Date.now()));
  writeLocal('vantor:pending-site-claim-failures', '0');
  if (block) writeLocal('vantor:pending-site-claim-block', block);
  else removeLocal('vantor:pending-site-claim-block');
}

export function pendingClaim(now = Date.now()): { token: string; block: string | null } | null {
  const token = readLocal('vantor:pending-site-claim');
  const at = Number(readLocal('vantor:pending-site-claim-at'));
  if (!isClaimToken(token) || !Number.isFinite(at) || now - at > MAX_AGE_MS || now < at) return null;
  return { token, block: readLocal('vantor:pending-site-claim-block') };
}
