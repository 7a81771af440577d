// Texts of the account operations' results, looked up from the locale's dictionary.
import type { Strings } from '@/i18n';

export interface OpResult {
  ok: boolean;
  message: string;
}

export type OpStrings = Strings['main']['clientOps'];

/** A refused write of a client row, as the user reads it. */
export function clientWriteError(message: string | null | undefined, s: OpStrings): string {
  const m = (message ?? '').toLowerCase();
  if (m.includes('row-level security')) return s.rlsRefused;
  if (m.includes('display_name')) return s.nameRequired;
  if (m.includes('country_code')) return s.countryCode;
  return s.saveFailed;
}

