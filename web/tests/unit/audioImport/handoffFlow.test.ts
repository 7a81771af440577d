import { beforeEach, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { serveFakeCloud, signedInClient, type FakeCloud } from '../helpers';
import { Handoff } from '@/features/browserRecording/lib/handoff';

let cloud: FakeCloud;
serveFakeCloud((c) => {
  cloud = c;
});

let sb: SupabaseClient;
let clock = 0;
let opened: string[] = [];
let atSecond: Map<number, () => Promise<void>>;

function makeHandoff(platform: 'macos' | 'windows' | null = 'macos') {
  return new Handoff({
    client: () => sb,
    now: () => clock,
    // Only the one-second polls move the clock; the presence time-out never fires here.
    sleep: async (ms) => {
      if (ms !== 1_000) return new Promise<void>(() => undefined);
      clock += ms;
      await atSecond.get(clock / 1000)?.();
    },
    openLink: (url) => opened.push(url),
    platform: () => platform,
  });
}

async function presence(os: string, version: string) {
  const { data } = await sb.auth.getSession();
  await sb.from('therapist_app_presence').insert({ user_id: data.session!.user.id, os, app_version: version, first_opened_at: new Date().toISOString() });
}

const claim = (client: SupabaseClient, id: string) => client.rpc('claim_recording_handoff', { p_handoff_id: id });
const handoffId = () => decodeURIComponent(opened[0].split('handoff=')[1]);

beforeEach(async () => {
  sb = (await signedInClient(cloud)).client;
  clock = 0;
  opened = [];
  atSecond = new Map();
  localStorage.clear();
  cloud.tables.table('therapist_app_presence').splice(0);
});

describe('hand-off from the browser', () => {
  it('a claim at second 19 is waited for until second 34, then counts as started', async () => {
    await presence('macos 14.5', '0.34.1-beta.1');
    const h = makeHandoff();
    const shown: string[] = [];
    h.subscribe((s) => shown.push(s));
    atSecond.set(19, async () => {
      const { data } = await claim(sb, handoffId());
      expect(data).toHaveLength(1);
    });
    expect(await h.handOff('client-2')).toBe('app');
    expect(clock).toBe(34_000);
    expect(opened[0]).toMatch(/^vantor:\/\/record\?handoff=[\w-]+$/);
    expect(shown).toEqual(['waiting', 'starting', 'started']);
    expect(JSON.parse(localStorage.getItem('vantor.recordingTarget.v1')!)).toEqual({ app: true });
  });

  it.each(['busy', 'blocked'] as const)('the app answering %s ends the wait at once', async (answer) => {
    await presence('macos', '0.40.0');
    const h = makeHandoff();
    atSecond.set(3, async () => {
      await claim(sb, handoffId());
      await sb.from('recording_handoffs').update({ status: answer }).eq('id', handoffId());
    });
    expect(await h.handOff('client-2')).toBe('cancel');
    expect(clock).toBe(3_000);
    expect(h.dialogState()).toBe(answer);
    expect(localStorage.getItem('vantor.recordingTarget.v1') !== null).toBe(answer === 'busy');
  });

  it('silence for 20 s marks the pending hand-off failed', async () => {
    await presence('macos', '0.34.1');
    const h = makeHandoff();
    expect(await h.handOff('client-2')).toBe('cancel');
    expect(clock).toBe(20_000);
    expect(h.dialogState()).toBe('failed');
    const { data } = await sb.from('recording_handoffs').select('status').eq('id', handoffId()).single();
    expect(data).toEqual({ status: 'failed' });
  });

  it.each([
    { name: 'an app too old', os: 'macos', version: '0.34.0', platform: 'macos' as const, dialog: 'need_app_mac' },
    { name: 'an app of the other platform', os: 'windows', version: '1.0.0', platform: 'macos' as const, dialog: 'need_app_mac' },
    { name: 'no app on Windows', os: null, version: '', platform: 'windows' as const, dialog: 'need_app_windows' },
    { name: 'a phone', os: 'macos', version: '1.0.0', platform: null, dialog: 'need_app_other' },
  ])('$name shows the need-app dialog and links nothing', async ({ os, version, platform, dialog }) => {
    if (os) await presence(os, version);
    const h = makeHandoff(platform);
    expect(await h.handOff('client-2')).toBe('cancel');
    expect(h.dialogState()).toBe(dialog);
    expect(opened).toEqual([]);
  });
});

describe('claiming a hand-off at the fake service', () => {
  it('only the owner claims, only a pending one, only once, only while recent', async () => {
    const { data: row } = await sb.from('recording_handoffs').insert({ client_id: 'client-2' }).select('id').single();
    const id = (row as { id: string }).id;
    cloud.makeUser('other@vantor.test').password = 'demo-password';
    const other = (await signedInClient(cloud, {}, 'other@vantor.test')).client;
    expect((await claim(other, id)).data).toEqual([]);
    expect((await claim(sb, id)).data).toEqual([{ client_id: 'client-2', client_name: expect.any(String), client_is_demo: false }]);
    expect((await claim(sb, id)).data).toEqual([]);

    const { data: old } = await sb.from('recording_handoffs').insert({ client_id: 'client-2' }).select('id').single();
    cloud.setClock(() => Date.now() + 121_000);
    try {
      expect((await claim(sb, (old as { id: string }).id)).data).toEqual([]);
    } finally {
      cloud.setClock(() => Date.now());
    }
  });
});
