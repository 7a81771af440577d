import { describe, expect, it, vi } from 'vitest';
import { applyAnswerEvent, type AnswerEvent, type AnswerMessage } from '@/features/assistant/conversation/answer';
import { askStream, readAnswerStream } from '@/features/assistant/conversation/askStream';

const enc = new TextEncoder();

function streamOf(chunks: Uint8Array[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(c) {
      chunks.forEach((ch) => c.enqueue(ch));
      c.close();
    },
  });
}

/** Splits bytes at random boundaries (a fixed seed per run), multi-byte letters included. */
function split(bytes: Uint8Array, seed: number): Uint8Array[] {
  let s = seed;
  const rnd = () => ((s = (s * 1103515245 + 12345) >>> 0) % 7) + 1;
  const out: Uint8Array[] = [];
  for (let i = 0; i < bytes.length; ) {
    const n = rnd();
    out.push(bytes.slice(i, i + n));
    i += n;
  }
  return out;
}

const FIXTURE = [
  'event: step\ndata: {"key":"transcript","turns":14}\n\n',
  'event: step\ndata: {"key":"unknown_step"}\n\n',
  'event: part\r\ndata: {"index":0,"kind":"item","title":"Сон"}\r\n\r\n',
  'event: delta\ndata: {"text":"Клиентка говорила ","part":0}\n\n',
  ': a comment line\n',
  'event: delta\ndata: {"text":"о сне [t1]. ",\ndata: "part":0}\n\n',
  'event: delta\ndata: {not json}\n\n',
  'event: verify\ndata: {"doubted":["t1"]}\n\n',
  'event: delta\ndata: {"text":"Ещё 😴 [S2:t4]."}\n\n',
  'event: done\ndata: {"answer":"Клиентка говорила о сне [t1]. Ещё 😴 [S2:t4].","mode":"session","citations":[{"turn_id":"t1","segment_ids":["a"],"start":3.5},{"ref":"S2:t4"},{"text":"no id"}],"follow_ups":["Ещё?"],"boundary":{"kind":"scope"}}\n\n',
  'event: error\ndata: {"code":"ask_failed"}\n\n',
].join('');

const start = (): AnswerMessage => ({ id: 1, role: 'vaxo', question: 'q', status: 'progress', steps: [], answer: '', citations: [], doubted: [], recipe: null, parts: [] });

async function snapshots(chunks: Uint8Array[]) {
  let m = start();
  const seen: string[] = [];
  const out = await readAnswerStream(streamOf(chunks), (e) => {
    m = applyAnswerEvent(m, e);
    seen.push(JSON.stringify(m));
  });
  return { out, seen, final: m };
}

describe('streamed answer', () => {
  it('gives the same message states however the bytes are split', async () => {
    const whole = await snapshots([enc.encode(FIXTURE)]);
    expect(whole.out).toEqual({ ok: true });
    expect(whole.final.status).toBe('done');
    expect(whole.final.parts).toEqual([{ kind: 'item', title: 'Сон', text: 'Клиентка говорила о сне [t1]. ' }]);
    expect(whole.final.answer).toBe('Клиентка говорила о сне [t1]. Ещё 😴 [S2:t4].');
    expect(whole.final.citations.map((c) => c.turnId)).toEqual(['t1', 'S2:t4']);
    expect(whole.final.doubted).toEqual(['t1']);
    expect(whole.final.steps).toEqual([{ key: 'transcript', turns: 14 }]);
    expect(whole.final.answerKind).toBe('boundary');
    expect(whole.seen).toHaveLength(7);
    for (let seed = 1; seed <= 40; seed++) {
      const again = await snapshots(split(enc.encode(FIXTURE), seed));
      expect(again.seen).toEqual(whole.seen);
      expect(again.out).toEqual({ ok: true });
    }
  });

  it('keeps every step in arrival order with its data, however the bytes are split', async () => {
    const text = [
      'event: step\ndata: {"key":"request"}\n\n',
      'event: step\ndata: {"key":"context","notes":3,"portrait":true}\n\n',
      'event: step\ndata: {"key":"open_session","date":"2026-03-14"}\n\n',
      'event: step\ndata: {"key":"facts","sessions":"many","items":9}\n\n',
      'event: step\ndata: {"key":"search","documents":40,"clients":2}\n\n',
      'event: step\ndata: {"key":"insights"}\n\n',
      'event: done\ndata: {"answer":"Сон."}\n\n',
    ].join('');
    const expected = [
      { key: 'request' },
      { key: 'context', notes: 3, portrait: true },
      { key: 'open_session', date: '2026-03-14' },
      { key: 'facts', sessions: 0, items: 9 },
      { key: 'search', documents: 40, clients: 2 },
      { key: 'insights' },
    ];
    for (let seed = 0; seed <= 30; seed++) {
      const run = await snapshots(seed ? split(enc.encode(text), seed) : [enc.encode(text)]);
      expect(run.out).toEqual({ ok: true });
      expect(run.final.steps).toEqual(expected);
      // Each step event adds exactly one step at the end.
      expect(run.seen.slice(0, expected.length).map((m) => (JSON.parse(m) as AnswerMessage).steps.length)).toEqual([1, 2, 3, 4, 5, 6]);
    }
  });

  it.each([
    ['ends without done', 'event: delta\ndata: {"text":"a"}\n\n', { ok: false, code: 'ask_failed' }],
    ['error before done keeps a known code', 'event: delta\ndata: {"text":"a"}\n\nevent: error\ndata: {"code":"transcript_not_ready"}\n\nevent: done\ndata: {}\n\n', { ok: false, code: 'transcript_not_ready' }],
    ['error before done with another code', 'event: error\ndata: {"code":"boom"}\n\n', { ok: false, code: 'ask_failed' }],
    ['error after done is ignored', 'event: done\ndata: {"answer":"x"}\n\nevent: error\ndata: {"code":"no_sessions"}\n\n', { ok: true }],
    ['done without a trailing blank line', 'event: done\ndata: {"answer":"x"}', { ok: true }],
  ])('%s', async (_name, text, expected) => {
    const events: AnswerEvent[] = [];
    expect(await readAnswerStream(streamOf([enc.encode(text)]), (e) => events.push(e))).toEqual(expected);
    if (!expected.ok) expect(events.some((e) => e.type === 'done')).toBe(false);
  });

  it.each([
    [404, { error: 'no_sessions' }, 'no_sessions'],
    [409, { error: 'transcript_not_ready' }, 'transcript_not_ready'],
    [500, { error: 'internal' }, 'ask_failed'],
    [502, 'not json', 'ask_failed'],
  ])('a %i answer reads its error code', async (status, body, code) => {
    const fetch = vi.fn(async () => new Response(typeof body === 'string' ? body : JSON.stringify(body), { status }));
    const out = await askStream({ url: 'http://x', key: 'k', token: async () => 't', fetch }, 'ask_client', { client_id: 'c' }, new AbortController().signal, () => undefined);
    expect(out).toEqual({ ok: false, code, aborted: false });
  });

  it('does not call without a session token', async () => {
    const fetch = vi.fn();
    const out = await askStream({ url: 'http://x', key: 'k', token: async () => null, fetch }, 'ask_practice', {}, new AbortController().signal, () => undefined);
    expect(out).toEqual({ ok: false, code: 'ask_failed', aborted: false });
    expect(fetch).not.toHaveBeenCalled();
  });

  it('reports an abort as aborted and delivers nothing after it', async () => {
    const ctrl = new AbortController();
    const events: AnswerEvent[] = [];
    let push: (s: string) => void = () => undefined;
    const body = new ReadableStream<Uint8Array>({ start: (c) => void (push = (s) => {
      try {
        c.enqueue(enc.encode(s));
      } catch {
        /* the reader cancelled the body */
      }
    }) });
    const fetch = vi.fn(async () => new Response(body, { status: 200 }));
    const run = askStream({ url: 'http://x', key: 'k', token: async () => 't', fetch }, 'ask_practice', {}, ctrl.signal, (e) => events.push(e));
    await new Promise((r) => setTimeout(r, 0));
    push('event: delta\ndata: {"text":"a"}\n\n');
    await new Promise((r) => setTimeout(r, 0));
    ctrl.abort();
    push('event: delta\ndata: {"text":"late"}\n\n');
    expect(await run).toEqual({ ok: false, code: 'ask_failed', aborted: true });
    expect(events).toEqual([{ type: 'delta', text: 'a', part: null }]);
  });
});
