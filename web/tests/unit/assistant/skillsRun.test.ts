// Running the skills' actions: plan points, recaps, processing, the booking link, recording.
import { beforeEach, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { CloudBookingLinks } from '@/features/assistant/skills/bookingLink';
import { bookingToken, longToken } from '@/features/schedule/lib/tokens';
import { copyPending } from '@/features/assistant/skills/clipboard';
import { nearMissFallback } from '@/features/assistant/commands/fallback';
import type { Action, CachedClient, CommandContext } from '@/features/assistant/commands/types';
import { type FakeCloud, fullResolver, makeContext, plain, skillsDeps, withFakeCloud } from './harness';

let cloud: FakeCloud;
let sb: SupabaseClient;
let userId: string;

const VELNA: CachedClient = { id: 'c-velna', name: 'Велна', archived: false, isDemo: false, methodologyId: null };

function ctxWith(line: string, over: Partial<CommandContext> = {}): CommandContext {
  return { ...makeContext({ line, clients: [VELNA], scope: { kind: 'client', clientId: 'c-velna', clientName: 'Велна' } }), cloud: sb, ...over };
}

async function resolveAndRun(line: string, ctx = ctxWith(line), deps = skillsDeps(), option?: string) {
  const action = (await fullResolver(deps).resolve(line, ctx)) as Action;
  expect(action, line).not.toBeNull();
  return { action, result: await action.run!(option) };
}

withFakeCloud((s) => ({ cloud, sb, userId } = s));
beforeEach(() => {
  for (const t of ['sessions', 'note_points', 'therapist_profiles', 'booking_links']) cloud.tables.table(t).splice(0);
});

describe('plan points', () => {
  it('adds the item to the latest ready session, and undo removes it', async () => {
    cloud.tables.seed('sessions', userId, [
      { id: 's-old', client_id: 'c-velna', session_date: '2026-02-01', status: 'ready', note_status: 'ready', created_at: '2026-02-01T10:00:00Z' },
      { id: 's-ready', client_id: 'c-velna', session_date: '2026-03-01', status: 'ready', note_status: 'ready', created_at: '2026-03-01T10:00:00Z' },
      { id: 's-busy', client_id: 'c-velna', session_date: '2026-03-08', status: 'transcribing', note_status: null, created_at: '2026-03-08T10:00:00Z' },
    ]);
    const { action, result } = await resolveAndRun('напомни в следующий раз спросить Велну про сестру');
    expect(plain(action.title)).toBe('Add to the next session plan with “Велна”: “Спросить про сестру”?');
    expect(result.ok).toBe(true);
    const rows = cloud.tables.table('note_points');
    expect(rows).toHaveLength(1);
    expect(rows[0]).toMatchObject({ therapist_id: userId, session_id: 's-ready', block_key: 'nextPlan', text: 'Спросить про сестру', source: 'manual', status: 'accepted', transcript_segment_ids: [] });
    expect(await result.undo!()).toBe(true);
    expect(rows[0].deleted_at).toBeTruthy();
  });

  it('fails with the no-session text when no note is ready', async () => {
    cloud.tables.seed('sessions', userId, [{ id: 's-busy', client_id: 'c-velna', session_date: '2026-03-08', status: 'ready', note_status: 'generating' }]);
    const { result } = await resolveAndRun('напомни в следующий раз спросить Велну про сестру');
    expect(result.ok).toBe(false);
    expect(plain(result.text)).toBe('“Велна” has no session with a note yet, nowhere to add the item');
  });
});

describe('recap', () => {
  it('opens the recap editor of the latest processed session', async () => {
    cloud.tables.seed('sessions', userId, [{ id: 's-ready', client_id: 'c-velna', session_date: '2026-03-01', status: 'ready', note_status: 'ready' }]);
    const rec = { calls: [] as Array<[string, ...unknown[]]> };
    const ctx = { ...makeContext({ clients: [VELNA], scope: { kind: 'practice' } }, rec), cloud: sb };
    const { result } = await resolveAndRun('сделай итоги для Велны', ctx);
    expect(result.ok).toBe(true);
    expect(rec.calls).toContainEqual(['navigate', '/sessions/s-ready?share=client&from=vaxo']);
  });

  it('on the session page of the client, the recap is of that session', async () => {
    const rec = { calls: [] as Array<[string, ...unknown[]]> };
    const base = makeContext({ clients: [VELNA] }, rec);
    const ctx = { ...base, cloud: sb, scope: { kind: 'session' as const, sessionId: 's-open', clientId: 'c-velna', clientName: 'Велна', sessionDate: null } };
    const { result } = await resolveAndRun('сделай итоги', ctx);
    expect(result.ok).toBe(true);
    expect(rec.calls).toContainEqual(['navigate', '/sessions/s-open?share=client&from=vaxo']);
  });

  it('without a processed session it fails with its text', async () => {
    const { result } = await resolveAndRun('сделай итоги для Велны');
    expect(plain(result.text)).toBe('Client “Велна” has no processed session yet');
  });
});

describe('processing lookup', () => {
  it('an uploading session shows its state with an Open session button, but not on that session page', async () => {
    cloud.tables.seed('sessions', userId, [{ id: 's-up', client_id: 'c-velna', session_date: '2026-03-10', status: 'uploading', note_status: null, created_at: '2026-03-10T09:00:00Z' }]);
    const { result } = await resolveAndRun('где моя последняя запись');
    expect(plain(result.text)).toBe('Latest session with «Велна», March 10. The recording is still uploading; transcription starts after that.');
    expect(result.next?.label).toBe('Open session');
    const onPage = ctxWith('где моя последняя запись', { sessionPage: { sessionId: 's-up', rename: async () => ({ ok: true, previous: '' }) } });
    const again = await resolveAndRun('где моя последняя запись', onPage);
    expect(again.result.next).toBeUndefined();
  });

  it.each([
    ['ready_for_transcription', null, 'Transcribing now. It usually takes a few minutes, and the summary follows.'],
    ['ready', 'generating', 'The transcript is ready and the summary is being prepared. It usually takes a couple of minutes.'],
    ['failed_terminal', null, 'Processing failed. You can restart it on the session page.'],
    ['ready', 'failed', 'Processing failed. You can restart it on the session page.'],
    ['ready', 'ready', 'Done: the transcript and summary are there.'],
  ])('status %s with note %s', async (status, note, text) => {
    cloud.tables.seed('sessions', userId, [{ id: 's1', client_id: 'c-velna', session_date: '2026-03-10', status, note_status: note, created_at: '2026-03-10T09:00:00Z' }]);
    const { result } = await resolveAndRun('is my session ready');
    expect(plain(result.text).endsWith(text)).toBe(true);
  });

  it('a client without sessions', async () => {
    const { result } = await resolveAndRun('is my session ready');
    expect(plain(result.text)).toBe('“Велна” has no sessions yet');
  });
});

describe('booking link', () => {
  const links = () => new CloudBookingLinks(sb, userId, 'https://book.example.test/', (n) => new Uint8Array(n).map((_, i) => (i * 37) % 256));

  it('with no username the copy fails with its own text and the reason is tracked', async () => {
    const events: Array<[string, Record<string, unknown>]> = [];
    const deps = skillsDeps({ bookingLinks: async () => links(), copy: (t) => copyPending(t, { writeText: async () => undefined }), track: (e, p) => void events.push([e, p]) });
    const { result } = await resolveAndRun('copy my booking link', undefined, deps, 'copy');
    expect(result.ok).toBe(false);
    expect(plain(result.text)).toBe('First set a username in the schedule settings.');
    expect(events).toContainEqual(['booking_link_copy_failed', { surface: 'vaxo', reason: 'no_username' }]);
  });

  it('makes a link once and copies it; a clipboard refusal is told apart', async () => {
    cloud.tables.seed('therapist_profiles', userId, [{ id: userId, username: 'dr_velna' }]);
    const copied: string[] = [];
    const events: Array<[string, Record<string, unknown>]> = [];
    const deps = skillsDeps({ bookingLinks: async () => links(), copy: (t) => copyPending(t, { writeText: async (x) => void copied.push(x) }), track: (e, p) => void events.push([e, p]) });
    const { result } = await resolveAndRun('copy my booking link', undefined, deps, 'copy');
    expect(result.ok).toBe(true);
    expect(copied[0]).toMatch(/^https:\/\/book\.example\.test\/dr_velna\/[A-Za-z0-9]{6}$/);
    expect(cloud.tables.table('booking_links')).toHaveLength(1);
    expect(events).toContainEqual(['booking_link_copied', { surface: 'vaxo' }]);
    const refused = skillsDeps({ bookingLinks: async () => links(), copy: () => Promise.reject(new Error('denied')), track: (e, p) => void events.push([e, p]) });
    const again = await resolveAndRun('copy my booking link', undefined, refused, 'copy');
    expect(again.result.ok).toBe(false);
    expect(events).toContainEqual(['booking_link_copy_failed', { surface: 'vaxo', reason: 'clipboard_denied' }]);
  });

  it('a token clash is retried with a new token', async () => {
    cloud.tables.seed('therapist_profiles', userId, [{ id: userId, username: 'dr_velna' }]);
    let call = 0;
    // The first draw repeats a token that exists; the second is new.
    const random = (n: number) => new Uint8Array(n).fill(call++ < 1 ? 0 : 1);
    cloud.tables.seed('booking_links', 'other-user', [{ therapist_id: 'other', token: 'AAAAAA', revoked_at: null }]);
    const r = await new CloudBookingLinks(sb, userId, 'https://b.test', random).findOrCreate();
    expect(r).toEqual({ url: 'https://b.test/dr_velna/BBBBBB' });
  });
});

describe('tokens', () => {
  it('booking tokens use the 62 letters and digits evenly: bytes of 248 and more are drawn again', () => {
    const draws = [new Uint8Array([248, 255, 0, 61, 62, 247]), new Uint8Array([1, 2, 3, 4, 5, 6])];
    let i = 0;
    expect(bookingToken(() => draws[i++])).toBe('A9A9BC');
    expect(i).toBe(2);
  });

  it('come from the platform generator by default', () => {
    const seen = new Set(Array.from({ length: 200 }, () => bookingToken()));
    expect(seen.size).toBeGreaterThan(195);
    for (const t of seen) expect(t).toMatch(/^[A-Za-z0-9]{6}$/);
  });

  it('long tokens are 32 URL-safe characters', () => {
    expect(longToken(() => new Uint8Array(24).fill(0xfb))).toBe('-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7');
    expect(longToken()).toMatch(/^[A-Za-z0-9_-]{32}$/);
  });
});

describe('start recording', () => {
  const run = async (recording: Partial<ReturnType<typeof skillsDeps>['recording']>, desktop = true) => {
    const rec = { calls: [] as Array<[string, ...unknown[]]> };
    const ctx = { ...makeContext({ desktop }, rec), cloud: sb };
    const deps = skillsDeps({ recording: { ...skillsDeps().recording, ...recording } });
    const { result } = await resolveAndRun('start recording with Velna', ctx, deps);
    return { result, calls: rec.calls };
  };

  it('starts and opens the active session page', async () => {
    let started: unknown[] = [];
    const { result, calls } = await run({ start: async (...a) => void (started = a) });
    expect(result.ok).toBe(true);
    expect(started).toEqual([{ id: 'v', label: 'Velna', avatar: '' }, 'real', 'vaxo']);
    expect(calls).toContainEqual(['navigate', '/active-session']);
  });

  it('missing access opens the client and fails with its text', async () => {
    const { result, calls } = await run({ missingAccess: async () => 'microphone' });
    expect(plain(result.text)).toBe('Microphone and screen recording access is needed. The client card opens — start recording from there.');
    expect(calls).toContainEqual(['openClient', 'v', null]);
  });

  it('a recording in progress has its own text', async () => {
    const { result } = await run({ start: () => Promise.reject(new Error('already_recording')) });
    expect(plain(result.text)).toBe('A recording is already in progress.');
  });

  it('a recording elsewhere is fine', async () => {
    const { result, calls } = await run({ elsewhere: () => true });
    expect(result.ok).toBe(true);
    expect(calls).toEqual([]);
  });
});

describe('near-miss fallback', () => {
  it('offers schedule lines in the order of the verb, keeping only those that resolve', async () => {
    const ctx = makeContext({ line: 'поменяй Велну на 12.03', scope: { kind: 'practice' } });
    const a = await fullResolver().resolve('поменяй Велну на 12.03', ctx);
    expect(a?.id).toBe('fallback.schedule');
    expect(a?.choices?.map((c) => plain(c.text))).toEqual(['Move «Велна» to 12.03', 'Cancel the session with «Велна» on 12.03']);
    expect(a?.examples?.[0]).toMatchObject({ fill: true });
    expect(plain(a?.examples?.[0].text)).toBe('Move Velna to Thursday at 6pm');
  });

  it('drops candidates that need a client or do not resolve, and then offers writing to the makers', async () => {
    const ctx = makeContext({ line: 'выключи звуки и подсказки' });
    const a = await nearMissFallback('выключи звуки и подсказки', ctx, async () => ({ id: 'sound.needs_client', safety: 'instant', title: '' }));
    expect(a?.choices).toEqual([]);
    expect(plain(a?.title)).toBe('Couldn’t make out the command. Try it like this:');
    expect(a?.examples?.map((e) => plain(e.text))).toEqual(['Turn off sounds', 'I have an idea']);
    expect(a?.writeHinted).toBe(true);
  });

  it('keeps at most three candidates', async () => {
    const ctx = makeContext({ line: 'переключи тему срочно' });
    const a = await nearMissFallback('переключи тему срочно', ctx, async (l) => ({ id: 'theme', safety: 'instant', title: l }));
    expect(a?.choices?.map((c) => plain(c.text))).toEqual(['Switch to dark mode', 'Switch to light mode', 'Use system theme']);
  });
});


describe('supervision writer', () => {
  const request = { clientId: 'c-velna', clientName: 'Велна', sessionId: null, sessions: 3, format: 'individual' as const };

  it('sends the request with the language and reads the answer', async () => {
    const { writeSupervision, supervisionAnswer } = await import('@/features/assistant/skills/supervision');
    let body: Record<string, unknown> = {};
    const r = await writeSupervision(
      async (b) => ((body = b), { data: { title: 'Case', text: ' The client… ', citations: [{ turn_id: 't1', segment_ids: ['s1'], start: 12, speaker: 'client', text: 'q' }, { bad: 1 }], sessions: [{ id: 's1' }, {}] }, error: null }),
      request,
      'подготовь к супервизии',
      'uk',
    );
    expect(body).toEqual({ client_id: 'c-velna', session_id: null, sessions: 3, format: 'individual', request: 'подготовь к супервизии', language: 'uk' });
    expect(r).toEqual({ ok: true, value: { title: 'Case', text: 'The client…', citations: [{ turnId: 't1', segmentIds: ['s1'], start: 12, sessionId: null, sessionDate: null, speaker: 'client', text: 'q' }], sessionIds: ['s1'] } });
    if (r.ok) expect(supervisionAnswer(r.value)).toBe('**Case**\nThe client…');
  });

  it('a follow-up carries the previous text and its sessions; an empty text or an error fails', async () => {
    const { writeSupervision } = await import('@/features/assistant/skills/supervision');
    let body: Record<string, unknown> = {};
    const empty = await writeSupervision(async (b) => ((body = b), { data: { text: '  ' }, error: null }), request, 'shorter', '', { text: 'old', sessionIds: ['s1'] }, 'Supervision prep');
    expect(body).toMatchObject({ previous: 'old', session_ids: ['s1'], language: 'ru' });
    expect(empty).toEqual({ ok: false, code: 'failed' });
    expect(await writeSupervision(async () => ({ data: null, error: { code: 'no_session' } }), request, 'x', 'en')).toEqual({ ok: false, code: 'no_session' });
    expect(await writeSupervision(() => Promise.reject(new Error('down')), request, 'x', 'en')).toEqual({ ok: false, code: 'failed' });
    const titled = await writeSupervision(async () => ({ data: { text: 'T' }, error: null }), request, 'x', 'en', null, 'Supervision prep');
    expect(titled.ok && titled.value.title).toBe('Supervision prep');
  });
});
