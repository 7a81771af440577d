import { describe, expect, it, vi } from 'vitest';
import { askPublicSite, buildColleagueDraft, colleagueLookup, readPublicSite } from '@/features/website/api/colleagues';
import { type FakeCloud, serveFakeCloud, signedInClient } from '../helpers';

let cloud: FakeCloud;
serveFakeCloud((c) => (cloud = c));

describe('colleague sites in the cloud', () => {
  it('finds a site by username with its name and methods, and tells an unknown one apart', async () => {
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: 'colleague-1' } });
    expect((await client.from('therapist_profiles').update({ username: 'anna_k' }).eq('id', userId)).error).toBeNull();
    // One method more than the account already has, so the answer lists at least one.
    const all = (await client.from('methodologies').select('id, slug').order('sort_order')).data ?? [];
    const had = new Set(((await client.from('user_methodologies').select('methodology_id').eq('user_id', userId)).data ?? []).map((r) => r.methodology_id));
    const extra = all.find((m) => !had.has(m.id));
    if (!extra) throw new Error('no method left to add');
    expect((await client.from('user_methodologies').insert({ user_id: userId, methodology_id: extra.id })).error).toBeNull();
    const chosen = all.filter((m) => had.has(m.id) || m.id === extra.id);
    expect(await askPublicSite(client, 'anna_k')).toEqual({ name: 'Demo Therapist', photo: '', methods: chosen.map((m) => m.slug) });
    expect(await askPublicSite(client, 'no_such_name')).toBeNull();
  });

  it('builds a draft, or says why not, and stops after five a day', async () => {
    const { client } = await signedInClient(cloud, { auth: { storageKey: 'colleague-2' } });
    expect(await buildColleagueDraft(client, ['https://example.org/nothing'])).toEqual({ ok: false, code: 'no_sources' });
    expect(await buildColleagueDraft(client, ['https://example.org/olga', 'https://example.org/opted-out'])).toEqual({ ok: false, code: 'opted_out' });
    for (let i = 0; i < 5; i++) expect(await buildColleagueDraft(client, ['https://example.org/olga'])).toMatchObject({ ok: true, name: 'Olga Petrova', token: expect.stringMatching(/^[\w-]{20,}$/) });
    expect(await buildColleagueDraft(client, ['https://example.org/olga'])).toEqual({ ok: false, code: 'rate_limited' });
    expect(await buildColleagueDraft(client, ['ftp://example.org/olga'])).toEqual({ ok: false, code: 'failed' });
  });
});

describe('colleague lookups', () => {
  it.each([
    [{ state: 'ok', therapist: { displayName: 'Olga', avatarUrl: 'https://x.test/a.jpg', methods: [{ slug: 'cbt' }, { nope: 1 }, { slug: 'act' }] } }, { name: 'Olga', photo: 'https://x.test/a.jpg', methods: ['cbt', 'act'] }],
    [{ state: 'not_found' }, null],
    [{ therapist: {} }, 'failed'],
    ['oops', 'failed'],
  ])('reads %j as %j', (body, want) => {
    expect(readPublicSite(body)).toEqual(want);
  });

  it('asks once per username and asks again after a failure', async () => {
    const answers: Record<string, ('failed' | null)[]> = { olga: [null], ivan: ['failed', null] };
    const ask = vi.fn(async (name: string) => {
      const next = answers[name]?.shift();
      return next === undefined ? 'failed' : next;
    });
    const lookup = colleagueLookup(ask);
    expect(await Promise.all([lookup('olga'), lookup('olga')])).toEqual([null, null]);
    expect(await lookup('olga')).toBeNull();
    expect(await lookup('ivan')).toBe('failed');
    expect(await lookup('ivan')).toBeNull();
    expect(ask.mock.calls.map(([n]) => n)).toEqual(['olga', 'ivan', 'ivan']);
  });
});
