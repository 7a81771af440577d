// @vitest-environment node
// The fake cloud's operator functions: only administrators get answers, and a change shows in the
// next catalog the way the console relies on.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { ADMIN_EMAIL, SEED_EMAIL } from '../../../fakes/cloud/seed.mjs';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;

beforeAll(async () => {
  cloud = await startFakeCloud({ controls: false });
});
afterAll(async () => {
  await cloud.close();
});

async function signedIn(email: string) {
  const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
  if (error) throw error;
  return sb;
}

async function call(sb: Awaited<ReturnType<typeof signedIn>>, name: string, body: Record<string, unknown>) {
  const { data, error } = await sb.functions.invoke(name, { body });
  if (!error) return { status: 200, body: data as Record<string, unknown> };
  const res = (error as { context?: Response }).context!;
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

describe('fake operator functions', () => {
  it.each([
    ['admin_prompts', { action: 'catalog' }],
    ['monitor_sessions', { action: 'list' }],
    ['site_drafts_admin', { action: 'generate', links: [] }],
  ])('%s refuses a therapist with not_admin', async (name, body) => {
    const r = await call(await signedIn(SEED_EMAIL), name, body);
    expect(r).toEqual({ status: 403, body: { error: 'not_admin', message: 'Not an administrator.' } });
  });

  it('an override saved twice shows as the active one with version 2, and reverting deactivates it', async () => {
    const sb = await signedIn(ADMIN_EMAIL);
    await call(sb, 'admin_prompts', { action: 'save_override', prompt_key: 'recap.intro', content: 'One', is_active: true });
    await call(sb, 'admin_prompts', { action: 'save_override', prompt_key: 'recap.intro', content: 'Two', is_active: true });
    let cat = (await call(sb, 'admin_prompts', { action: 'catalog' })).body;
    expect(cat.overrides).toContainEqual({ prompt_key: 'recap.intro', content: 'Two', is_active: true, version: 2 });
    await call(sb, 'admin_prompts', { action: 'revert_override', prompt_key: 'recap.intro' });
    cat = (await call(sb, 'admin_prompts', { action: 'catalog' })).body;
    expect(cat.overrides).toContainEqual(expect.objectContaining({ prompt_key: 'recap.intro', is_active: false }));
    const h = (await call(sb, 'admin_prompts', { action: 'history', prompt_key: 'recap.intro' })).body.history as { action: string }[];
    expect(h.map((x) => x.action)).toEqual(['revert', 'save', 'save']);
  });

  it('a signed pack whose text changes comes back as reviewed; a stale version is refused', async () => {
    const sb = await signedIn(ADMIN_EMAIL);
    const save = (fields: Record<string, unknown>) =>
      call(sb, 'admin_prompts', { action: 'save_knowledge_pack', slug: 'cbt', digest: '', signed_by: null, note: null, ...fields });
    expect((await save({ status: 'signed', pack: 'A', expected_version: null })).body).toEqual({ pack_status: 'signed' });
    expect((await save({ status: 'signed', pack: 'B', expected_version: 1 })).body).toEqual({ pack_status: 'reviewed' });
    expect((await save({ status: 'draft', pack: 'C', expected_version: 1 })).status).toBe(409);
  });

  it('the draft builder answers an empty list with no_sources and a link list with a valid draft token', async () => {
    const sb = await signedIn(ADMIN_EMAIL);
    expect((await call(sb, 'site_drafts_admin', { action: 'generate', links: [] })).body).toEqual({ state: 'no_sources' });
    const ok = (await call(sb, 'site_drafts_admin', { action: 'generate', links: ['https://t.me/anna'] })).body;
    expect(ok.state).toBe('ok');
    expect(String(ok.token)).toMatch(/^[A-Za-z0-9_-]{22,64}$/);
  });
});
