import { beforeEach, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import { loadSite, removeSitePhotos, saveSite } from '@/features/website/api/site';
import { normaliseSettings } from '@/features/website/lib/document';
import { type FakeCloud, serveFakeCloud, signedInClient } from '../helpers';

let cloud: FakeCloud;
serveFakeCloud((c) => (cloud = c));

let n = 0;
const ids = () => {
  let i = 0;
  return () => `new-id-${(i += 1)}`;
};
const options = () => ({ newId: ids(), defaultFaq: [{ q: 'How long is a session?', a: '{duration}', on: false }] });

/** A signed-in client whose reads of one table fail with 500. */
async function client(failTable?: string) {
  const fetcher: typeof fetch = async (input, init) => {
    if (failTable && String(input).includes(`/rest/v1/${failTable}`) && (init?.method ?? 'GET') === 'GET')
      return new Response(JSON.stringify({ message: 'database is down' }), { status: 500, headers: { 'content-type': 'application/json' } });
    return fetch(input, init);
  };
  return signedInClient(cloud, { auth: { storageKey: `site-${(n += 1)}` }, global: { fetch: fetcher } });
}

describe('site settings in the cloud', () => {
  beforeEach(async () => {
    const { client: c, userId } = await client();
    await c.from('therapist_site_settings').delete().eq('therapist_id', userId);
  });

  it('loads defaults with the default questions when no row exists', async () => {
    const { client: c, userId } = await client();
    const r = await loadSite(c, userId, options());
    if (!r.ok) throw new Error(r.message);
    expect(r.site.unsaved).toBe(true);
    expect(r.site.doc.added).toContain('faq');
    expect(r.site.doc.v.faq).toEqual([{ q: 'How long is a session?', a: '{duration}', on: true }]);
    expect(r.site.doc.theme.palette).toBe('photo-paper-neutral-1');
  });

  it('saves and loads the document back, normalising older forms and giving education ids', async () => {
    const { client: c, userId } = await client();
    const { error } = await c
      .from('therapist_site_settings')
      .upsert({ therapist_id: userId, settings: { added: ['faq', 'about', 'faq', 'x'], theme: { palette: 'sky-peach', mode: 'light' }, v: { reviews: 'Thanks!', edu: [{ title: 'MA' }] } } }, { onConflict: 'therapist_id' });
    expect(error).toBeNull();
    const r = await loadSite(c, userId, options());
    if (!r.ok) throw new Error(r.message);
    expect(r.site.unsaved).toBe(false);
    expect(r.site.doc.added).toEqual(['faq', 'about']);
    expect(r.site.doc.v.faq).toEqual([]);
    expect(r.site.doc.theme.palette).toBe('paper-clay-2');
    expect(r.site.doc.v.reviews.map((x) => [x.id, x.text])).toEqual([['r0', 'Thanks!']]);
    expect(r.site.doc.v.edu[0].id).toBe('new-id-1');

    const next = { ...r.site.doc, enabled: false };
    await saveSite(c, userId, next);
    await saveSite(c, userId, next);
    const again = await loadSite(c, userId, options());
    if (!again.ok) throw new Error(again.message);
    expect(again.site.doc).toEqual(next);
    const rows = await c.from('therapist_site_settings').select('therapist_id').eq('therapist_id', userId);
    expect(rows.data).toHaveLength(1);
  });

  it.each(['therapist_site_settings', 'therapist_profiles', 'user_methodologies', 'methodologies'])('reports a failed read of %s', async (table) => {
    const { client: c, userId } = await client(table);
    const r = await loadSite(c, userId, options());
    expect(r).toMatchObject({ ok: false, code: 'load_failed' });
  });

  it("gives the whole methods catalogue in its order and the therapist's own methods from it", async () => {
    const { client: c, userId } = await client();
    const all = (await c.from('methodologies').select('id, slug').order('sort_order', { ascending: true })).data ?? [];
    const act = all.find((m) => m.slug === 'act');
    if (!act) throw new Error('the fake catalogue has no act');
    const had = ((await c.from('user_methodologies').select('methodology_id').eq('user_id', userId)).data ?? []).map((m) => ({ user_id: userId, methodology_id: m.methodology_id }));
    await c.from('user_methodologies').delete().eq('user_id', userId);
    try {
      expect((await c.from('user_methodologies').insert({ user_id: userId, methodology_id: act.id })).error).toBeNull();
      const r = await loadSite(c, userId, options());
      if (!r.ok) throw new Error(r.message);
      expect(r.site.allMethods.map((m) => m.slug)).toEqual(['cbt', 'act', 'group_goal_100']);
      expect(r.site.methods.map((m) => m.slug)).toEqual(['act']);
    } finally {
      await c.from('user_methodologies').delete().eq('user_id', userId);
      if (had.length > 0) await c.from('user_methodologies').insert(had);
    }
  });

  it('rejects a refused save with the service message', async () => {
    const offline = await signedInClient(cloud, {
      auth: { storageKey: `site-${(n += 1)}` },
      global: { fetch: async (input, init) => (init?.method === 'POST' && String(input).includes('therapist_site_settings') ? new Response('{"message":"offline"}', { status: 503, headers: { 'content-type': 'application/json' } }) : fetch(input, init)) },
    });
    await expect(saveSite(offline.client, offline.userId, normaliseSettings({}))).rejects.toThrow('offline');
  });

  it('removes stored photos', async () => {
    const { client: c, userId } = await client();
    const path = `${userId}/0f0e0d0c-0b0a-4909-8807-060504030201.jpg`;
    const up = await c.storage.from('therapist-site-photos').upload(path, new TextEncoder().encode('jpg'), { contentType: 'image/jpeg' });
    expect(up.error).toBeNull();
    await removeSitePhotos(c, [path]);
    const down = await c.storage.from('therapist-site-photos').download(path);
    expect(down.error).not.toBeNull();
  });

  it('gives the methods list to anonymous visitors (the creation wizard) and to signed-in users alike', async () => {
    const anonymous = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
    const a = await anonymous.from('methodologies').select('slug').order('sort_order', { ascending: true });
    expect(a.error).toBeNull();
    expect((a.data ?? []).map((m) => m.slug)).toEqual(['cbt', 'act', 'group_goal_100']);
    const { client: c } = await client();
    const b = await c.from('methodologies').select('slug').order('sort_order', { ascending: true });
    expect(b.data).toEqual(a.data);
    const write = await anonymous.from('methodologies').insert({ slug: 'x', name: 'X', sort_order: 9 });
    expect(write.error).not.toBeNull();
  });
});
