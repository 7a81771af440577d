// The colleague card's calls: a site on the product's host looked up by username, and a draft site
// built for a colleague from links to their pages.
import type { SupabaseClient } from '@supabase/supabase-js';
import { callFunction } from '@/cloud/client';
import { type ColleagueDraft, readColleagueDraft } from '../lib/colleagues';

export interface PublicColleague {
  name: string;
  photo: string;
  /** Method slugs. */
  methods: string[];
}

/** What a lookup gives: the site's public card, null when there is no such site, 'failed' when the call failed. */
export type ColleagueLookup = PublicColleague | null | 'failed';

/** The `therapist_site_public` answer as a lookup. */
export function readPublicSite(body: unknown): ColleagueLookup {
  const b = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  if (b.state !== 'ok') return typeof b.state === 'string' ? null : 'failed';
  const t = typeof b.therapist === 'object' && b.therapist !== null ? (b.therapist as Record<string, unknown>) : {};
  const methods = Array.isArray(t.methods) ? t.methods.map((m) => (typeof m === 'object' && m !== null ? (m as { slug?: unknown }).slug : null)).filter((s): s is string => typeof s === 'string') : [];
  return { name: typeof t.displayName === 'string' ? t.displayName : '', photo: typeof t.avatarUrl === 'string' ? t.avatarUrl : '', methods: methods.slice(0, 5) };
}

/** Lookups by username, each asked of the service once; a failed call is asked again next time. */
export function colleagueLookup(ask: (username: string) => Promise<ColleagueLookup>): (username: string) => Promise<ColleagueLookup> {
  const known = new Map<string, Promise<ColleagueLookup>>();
  return (username) => {
    const hit = known.get(username);
    if (hit) return hit;
    const pending = ask(username).then((r) => {
      if (r === 'failed') known.delete(username);
      return r;
    });
    known.set(username, pending);
    return pending;
  };
}

export async function askPublicSite(client: SupabaseClient, username: string): Promise<ColleagueLookup> {
  const r = await callFunction<unknown>('therapist_site_public', { username, check: true }, undefined, client);
  if (r.error) return 'failed';
  return readPublicSite(r.data);
}

export async function buildColleagueDraft(client: SupabaseClient, links: string[]): Promise<ColleagueDraft> {
  const r = await callFunction<unknown>('site_colleague_draft', { links }, undefined, client);
  return r.error ? readColleagueDraft(r.error.status ?? 0, null) : readColleagueDraft(200, r.data);
}
