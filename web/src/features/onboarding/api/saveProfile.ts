// The wizard's profile write: checked locally, then upserted; a username someone else took is
// replaced and the write tried again, at most four writes in all.
import type { SupabaseClient } from '@supabase/supabase-js';
import { checkUsernameAvailable, isUsernameTaken, randomUsername, suggestUsername, validateUsername } from '@/features/profile';
import { readLocal } from '@/lib/storage';
import type { DraftValues } from '../lib/draft';

export const CONSENT_KEY = 'vantor:account-legal-consent';
export const MAX_UPSERTS = 4;

export type SaveProblem = 'signIn' | 'consent' | 'country' | 'clientsPerWeek' | 'years' | 'username' | 'failed';
export type SaveResult = { ok: true; profile: Record<string, unknown> } | { ok: false; problem: SaveProblem; log?: string };

function consentTime(): string | null {
  const raw = readLocal(CONSENT_KEY);
  if (!raw) return null;
  try {
    const v = JSON.parse(raw) as { acceptedAt?: unknown };
    return typeof v?.acceptedAt === 'string' && !Number.isNaN(Date.parse(v.acceptedAt)) ? v.acceptedAt : null;
  } catch {
    return null;
  }
}

const intIn = (s: string, lo: number, hi: number): number | null | undefined => {
  if (s.trim() === '') return null;
  const n = Number(s);
  return Number.isInteger(n) && n >= lo && n <= hi ? n : undefined;
};

/** What a refused write means, for the log line. */
export function saveErrorText(message: string): string {
  const m = message.toLowerCase();
  if (m.includes('row-level security')) return 'This email is not on the invite list.';
  if (m.includes('country_code')) return 'Country code must be ISO alpha-2.';
  if (m.includes('consent')) return 'Accept the Terms of Service and Privacy Policy to continue.';
  return message;
}

export async function saveProfile(
  client: SupabaseClient,
  user: { id: string; email: string | null } | null,
  v: DraftValues,
  opts: { defaultMethod: string | null; timeZone: string; random?: () => number },
): Promise<SaveResult> {
  if (!user) return { ok: false, problem: 'signIn' };
  const taken = new Set<string>();
  const check = async (name: string) => (taken.has(name) ? ('taken' as const) : checkUsernameAvailable(client, name));
  let username = v.username.trim().toLowerCase();
  if (validateUsername(username)) username = (await suggestUsername({ displayName: v.displayName, email: user.email }, check)) || randomUsername(opts.random);
  let lastError = '';
  for (let attempt = 0; attempt < MAX_UPSERTS; attempt += 1) {
    const consent = consentTime();
    if (!consent) return { ok: false, problem: 'consent' };
    const country = v.countryCode.trim().toUpperCase();
    if (!/^[A-Z]{2}$/.test(country)) return { ok: false, problem: 'country' };
    const perWeek = intIn(v.clientsPerWeek, 0, 200);
    if (perWeek === undefined) return { ok: false, problem: 'clientsPerWeek' };
    const years = intIn(v.yearsOfPracticeBucket, 0, 4);
    if (years === undefined) return { ok: false, problem: 'years' };
    if (validateUsername(username)) return { ok: false, problem: 'username' };
    const row = {
      id: user.id,
      display_name: v.displayName.trim() || null,
      username,
      default_method: opts.defaultMethod,
      timezone: opts.timeZone || 'UTC',
      country_code: country,
      clients_per_week: perWeek,
      referral_source: v.referralSource === 'other' ? v.referralSourceCustom.trim() || null : v.referralSource || null,
      current_note_taking: v.currentNoteTaking || null,
      current_note_taking_custom: v.currentNoteTaking === 'other_software' ? v.currentNoteTakingCustom.trim() || null : null,
      practice_format: v.practiceFormat || null,
      supervises_therapists: v.supervisesTherapists === 'yes' ? true : v.supervisesTherapists === 'no' ? false : null,
      years_of_experience: null,
      years_of_practice_bucket: years,
      account_legal_consent_at: consent,
    };
    const { data, error } = await client.from('therapist_profiles').upsert(row, { onConflict: 'id' }).select('*').maybeSingle();
    if (!error && data) return { ok: true, profile: data as Record<string, unknown> };
    lastError = error ? saveErrorText(error.message ?? '') : 'no row';
    if (!error || !isUsernameTaken(error)) break;
    taken.add(username);
    username = attempt === 0 ? (await suggestUsername({ displayName: v.displayName, email: user.email }, check)) || randomUsername(opts.random) : randomUsername(opts.random);
  }
  return { ok: false, problem: 'failed', log: lastError };
}
