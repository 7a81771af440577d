// Claims that run once a user is signed in: the site draft, client test links, attribution.
import { callFunction } from '@/cloud/client';
import { track } from '@/analytics';
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';
import { pendingClaim } from './siteClaim';
import { PENDING_CLAIM_KEYS } from './signOut';

const CLAIM_TIMEOUT_MS = 20_000;
const ZONE_COUNTRY: Record<string, string> = {
  'Europe/Moscow': 'RU', 'Europe/Kaliningrad': 'RU', 'Europe/Samara': 'RU', 'Asia/Yekaterinburg': 'RU',
  'Asia/Novosibirsk': 'RU', 'Europe/Kyiv': 'UA', 'Europe/Kiev': 'UA', 'Europe/Berlin': 'DE', 'Europe/Vienna': 'AT',
  'Europe/Zurich': 'CH', 'Europe/Paris': 'FR', 'Europe/Brussels': 'BE', 'Europe/Madrid': 'ES', 'Europe/Lisbon': 'PT',
  'America/Sao_Paulo': 'BR', 'Europe/London': 'GB', 'Europe/Dublin': 'IE', 'Europe/Warsaw': 'PL',
  'Europe/Riga': 'LV', 'Europe/Vilnius': 'LT', 'Europe/Tallinn': 'EE', 'Asia/Tbilisi': 'GE', 'Asia/Yerevan': 'AM',
  'Asia/Almaty': 'KZ', 'Europe/Minsk': 'BY', 'Asia/Jerusalem': 'IL', 'Europe/Istanbul': 'TR',
  'America/New_York': 'US', 'America/Chicago': 'US', 'America/Los_Angeles': 'US', 'America/Mexico_City': 'MX',
  'America/Argentina/Buenos_Aires': 'AR', 'Europe/Rome': 'IT', 'Europe/Amsterdam': 'NL', 'Asia/Dubai': 'AE',
};

export function resolvedTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  } catch {
    return 'UTC';
  }
}

export function countryFromTimeZone(zone: string): string | null {
  return ZONE_COUNTRY[zone] ?? null;
}

export type ClaimOutcome = 'none' | 'claimed' | 'has_site' | 'not_found' | 'confirm' | 'failed';

function clearPending(): void {
  PENDING_CLAIM_KEYS.forEach(removeLocal);
}

const confirmReported = new Set<string>();

/** Sends a pending site claim; "confirm" keeps it for the dialog, two failures drop it. */
export async function runSiteClaim(via: 'auto' | 'confirmed'): Promise<{ outcome: ClaimOutcome; block: string | null }> {
  const pending = pendingClaim();
  if (!pending) return { outcome: 'none', block: null };
  const zone = resolvedTimeZone();
  const timeout = new Promise<{ data: null; error: { code: string; message: string } }>((r) =>
    setTimeout(() => r({ data: null, error: { code: 'timeout', message: 'The site claim took too long.' } }), CLAIM_TIMEOUT_MS),
  );
  const { data, error } = await Promise.race([
    callFunction<{ state?: string }>('site_draft_claim', {
      token: pending.token,
      timeZone: zone,
      countryGuess: countryFromTimeZone(zone),
      ...(via === 'confirmed' ? { confirm: true } : {}),
    }),
    timeout,
  ]);
  const state = data?.state;
  let outcome: ClaimOutcome;
  if (!error && (state === 'ok' || state === 'has_site' || state === 'not_found')) {
    clearPending();
    outcome = state === 'ok' ? 'claimed' : state;
    if (state === 'ok') await runAttributionClaimOnce(null);
  } else if (!error && state === 'confirm') {
    outcome = 'confirm';
  } else {
    console.warn('Site claim failed.', error?.code ?? 'bad_answer');
    const failures = Number(readLocal('vantor:pending-site-claim-failures') ?? 0) + 1;
    if (failures >= 2) clearPending();
    else writeLocal('vantor:pending-site-claim-failures', String(failures));
    outcome = 'failed';
  }
  const once = outcome !== 'confirm' || !confirmReported.has(pending.token);
  if (outcome === 'confirm') confirmReported.add(pending.token);
  if (once) track('site_claim_outcome', { outcome, via, block_picked: pending.block !== null });
  return { outcome, block: pending.block };
}

export function dropPendingClaim(): void {
  clearPending();
}

/** Unless already recorded for this user, tells the service where the user came from. */
export async function runAttributionClaimOnce(userId: string | null): Promise<void> {
  const key = userId ? `vantor:attribution-claimed:${userId}` : null;
  if (key && readLocal(key) !== null) return;
  try {
    const { error } = await callFunction('attribution_claim', {});
    if (error) {
      console.warn('Attribution claim failed.', error.code);
      return;
    }
    if (key) writeLocal(key, new Date().toISOString());
  } catch {
    console.warn('Attribution claim threw.');
  }
}
