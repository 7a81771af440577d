// Finishing a sign-in from a callback link (deep link in the program, or the return page).
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';

export interface TokenHashFor {
  email: string;
  verifier: SupabaseClient;
}

export interface CompleteOptions {
  allowUrlTokens?: boolean;
  tokenHashFor?: TokenHashFor | null;
}

const FIELDS = ['access_token', 'refresh_token', 'code', 'error', 'error_description', 'token_hash'] as const;
export type LinkFields = Partial<Record<(typeof FIELDS)[number], string>>;

/** Link fields from the query, else from the fragment. */
export function linkFields(url: string): LinkFields {
  let u: URL;
  try {
    u = new URL(url);
  } catch {
    return {};
  }
  const q = new URLSearchParams(u.search);
  const h = new URLSearchParams(u.hash.startsWith('#') ? u.hash.slice(1) : u.hash);
  const out: LinkFields = {};
  const fromQuery = FIELDS.some((f) => q.has(f));
  const src = fromQuery ? q : h;
  for (const f of FIELDS) {
    const v = src.get(f);
    if (v !== null) out[f] = v;
  }
  return out;
}

async function hasSession(client: SupabaseClient): Promise<boolean> {
  try {
    const { data } = await client.auth.getSession();
    return !!data.session;
  } catch {
    return false;
  }
}

/** Null on success, else the message to show. */
export async function completeSignIn(
  client: SupabaseClient,
  url: string,
  strings: Strings,
  { allowUrlTokens = true, tokenHashFor = null }: CompleteOptions = {},
): Promise<string | null> {
  const f = linkFields(url);
  const err = f.error_description ?? f.error;
  if (err) return err;

  if (tokenHashFor && f.token_hash) {
    const { data, error } = await tokenHashFor.verifier.auth.verifyOtp({ token_hash: f.token_hash, type: 'email' });
    if (error || !data.session) {
      if (await hasSession(client)) return null;
      return error?.message || strings.errors.authNoSession;
    }
    const verified = (data.user?.email ?? data.session.user?.email ?? '').toLowerCase();
    if (verified !== tokenHashFor.email.trim().toLowerCase()) return strings.errors.authNoSession;
    const { error: setError } = await client.auth.setSession({
      access_token: data.session.access_token,
      refresh_token: data.session.refresh_token,
    });
    return setError ? setError.message : null;
  }

  if (allowUrlTokens && f.access_token && f.refresh_token) {
    const { error } = await client.auth.setSession({ access_token: f.access_token, refresh_token: f.refresh_token });
    if (!error) return null;
    return (await hasSession(client)) ? null : error.message;
  }

  if (!f.code) return (await hasSession(client)) ? null : strings.errors.authNoSession;

  const { error } = await client.auth.exchangeCodeForSession(f.code);
  if (!error) return null;
  if (await hasSession(client)) return null;
  if (/code verifier/i.test(error.message)) return strings.errors.authPkceExpired;
  return error.message;
}

/** Whether a completion message means the link is spent (expired-link card) rather than a failure. */
export function isExpiredLinkMessage(message: string, strings: Strings): boolean {
  return message === strings.errors.authPkceExpired || /expired|invalid|code verifier/i.test(message);
}
