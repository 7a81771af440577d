import { describe, expect, it } from 'vitest';
import type { AnswerEvent } from '@/features/assistant/conversation/answer';
import { askStream } from '@/features/assistant/conversation/askStream';
import { cloudThreadDb } from '@/features/assistant/conversation/threads';
import { signedInClient, serveFakeCloud, type FakeCloud } from '../helpers';
import { makeStore } from './conversationKit';

describe('a conversation against the fake cloud', () => {
  let cloud: FakeCloud;
  serveFakeCloud((c) => (cloud = c));

  async function signIn() {
    const { client, userId } = await signedInClient(cloud);
    const session = cloud.tables.visible('sessions', userId)[0];
    const endpoint = { url: cloud.url, key: cloud.anonKey, token: async () => (await client.auth.getSession()).data.session?.access_token ?? null };
    return { client, userId, session, endpoint };
  }

  it('streams an answer with a citation for a session, and no_sessions for an unknown client', async () => {
    const { session, endpoint } = await signIn();
    const events: AnswerEvent[] = [];
    const out = await askStream(endpoint, 'ask_session', { session_id: session.id, question: 'How is the sleep?', stream: true }, new AbortController().signal, (e) => events.push(e));
    expect(out).toEqual({ ok: true });
    const done = events.at(-1);
    expect(done?.type).toBe('done');
    if (done?.type === 'done') expect(done.result.citations[0]).toMatchObject({ turnId: 't1', sessionId: session.id });
    expect(events.filter((e) => e.type === 'delta').map((e) => (e.type === 'delta' ? e.text : '')).join('')).toContain('How is the sleep?');
    const none = await askStream(endpoint, 'ask_client', { client_id: 'no-such-client', question: 'q' }, new AbortController().signal, () => undefined);
    expect(none).toEqual({ ok: false, code: 'no_sessions', aborted: false });
  });

  it('reports the steps of what it reads for each scope before the text', async () => {
    const { userId, session, endpoint } = await signIn();
    const sessions = cloud.tables.visible('sessions', userId);
    const ofClient = sessions.filter((s) => s.client_id === session.client_id);
    const latest = ofClient.map((s) => String(s.session_date ?? '')).sort().at(-1);
    const turns = cloud.tables
      .visible('transcripts', userId)
      .filter((t) => t.session_id === session.id)
      .reduce((n, t) => n + (Array.isArray(t.segments) ? t.segments.length : 0), 0);
    const cases = [
      ['ask_session', { session_id: session.id }, [{ key: 'request' }, { key: 'transcript', turns }]],
      ['ask_client', { client_id: session.client_id }, [{ key: 'context', portrait: false }, { key: 'open_session', date: latest }]],
      ['ask_practice', {}, [{ key: 'search', documents: sessions.length, clients: new Set(sessions.map((s) => s.client_id)).size }]],
    ] as const;
    for (const [fn, scope, steps] of cases) {
      const events: AnswerEvent[] = [];
      expect(await askStream(endpoint, fn, { ...scope, question: 'q', stream: true }, new AbortController().signal, (e) => events.push(e))).toEqual({ ok: true });
      const firstText = events.findIndex((e) => e.type === 'delta');
      expect(events.slice(0, firstText).map((e) => (e.type === 'step' ? e.step : e.type))).toMatchObject(steps);
    }
  });

  it('a held answer sends its steps and stays in progress until stopped; the next one finishes', async () => {
    const { session, endpoint } = await signIn();
    cloud.hold('ask_session');
    const events: AnswerEvent[] = [];
    const stop = new AbortController();
    let stepsIn: () => void = () => undefined;
    const twoSteps = new Promise<void>((r) => (stepsIn = r));
    const held = askStream(endpoint, 'ask_session', { session_id: session.id, question: 'q', stream: true }, stop.signal, (e) => {
      events.push(e);
      if (events.length === 2) stepsIn();
    });
    await twoSteps;
    stop.abort();
    expect(await held).toMatchObject({ ok: false, aborted: true });
    expect(events.map((e) => e.type)).toEqual(['step', 'step']);
    const next: AnswerEvent[] = [];
    expect(await askStream(endpoint, 'ask_session', { session_id: session.id, question: 'q', stream: true }, new AbortController().signal, (e) => next.push(e))).toEqual({ ok: true });
    expect(next.at(-1)?.type).toBe('done');
  });

  it('streams an answer, stores the thread and deletes it with its messages', async () => {
    const { client, userId, session, endpoint } = await signIn();
    const db = cloudThreadDb(client, userId);
    const { store, clock } = makeStore({ db: () => db, ask: (fn, body, signal, on) => askStream(endpoint, fn, body, signal, on), uuid: () => crypto.randomUUID() });
    store.useScreen('session', { kind: 'session', sessionId: session.id, clientId: session.client_id, clientName: 'C', sessionDate: null });
    await store.send('What about sleep?');
    clock.tick();
    const answer = store.get().thread.messages.at(-1);
    expect(answer).toMatchObject({ role: 'vaxo', status: 'done', citations: [{ turnId: 't1', sessionId: session.id }] });
    await store.save();
    const id = store.get().thread.id!;
    expect(cloud.tables.visible('ask_threads', userId)).toMatchObject([{ id, scope_kind: 'session', session_id: session.id, title: 'What about sleep?' }]);
    expect(cloud.tables.visible('ask_messages', userId).map((r) => [r.position, r.role])).toEqual([
      [0, 'user'],
      [1, 'vaxo'],
    ]);
    expect(await store.deleteStored(id)).toBe(true);
    expect(cloud.tables.visible('ask_threads', userId)).toEqual([]);
    expect(cloud.tables.visible('ask_messages', userId)).toEqual([]);
    expect(await store.deleteStored(id)).toBe(false);
  });
});
