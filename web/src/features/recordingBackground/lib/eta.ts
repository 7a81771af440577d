// How long an upload still needs, from its first progress sample and the latest one.
import type { Strings } from '@/i18n';

export const ETA_AFTER_MS = 1_500;

export interface ProgressSample {
  at: number;
  pct: number;
}

export type Eta = { unit: 'seconds' | 'minutes'; n: number } | null;

/** None until 1.5 s have passed and the upload moved since the first sample. */
export function uploadEta(first: ProgressSample | undefined, now: number, pct: number): Eta {
  if (!first || pct < 0) return null;
  const elapsedS = (now - first.at) / 1000;
  if (elapsedS * 1000 < ETA_AFTER_MS || pct <= first.pct) return null;
  const left = Math.max(1, (elapsedS / (pct - first.pct)) * (100 - pct));
  if (left < 60) return { unit: 'seconds', n: Math.max(10, Math.round(left / 10) * 10) };
  return { unit: 'minutes', n: Math.max(1, Math.round(left / 60)) };
}

export function etaText(eta: Eta, s: Strings): string | undefined {
  if (!eta) return undefined;
  return eta.unit === 'seconds' ? s.vaxo.toasts.etaLeftSeconds(eta.n) : s.vaxo.toasts.etaLeftMinutes(eta.n);
}
