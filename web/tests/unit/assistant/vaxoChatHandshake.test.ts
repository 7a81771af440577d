// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { ANSWER_EVENT, RecapHandshake, REQUEST_EVENT, type HandshakeDeps } from '@/features/assistant/vaxoChat/handshake';
import type { ClientRecap } from '@/features/quickStart';

const recap = (sessionId: string): ClientRecap => ({ sessionId, sessionDate: '2026-12-01', processingDate: null, demo: false, points: [] });

/** A bus with a manual clock; every listen, emit and recap lands in one log. */
function rig(opts: { flags?: string[]; listenDelay?: boolean; direct?: ClientRecap | null } = {}) {
  const log: string[] = [];
  const handlers = new Map<string, (p: unknown) => void>();
  let now = 0;
  const timers: { at: number; fn: () => void; id: number }[] = [];
  let nextId = 1;
  let releaseListen: () => void = () => undefined;
  let resolveDirect: (r: ClientRecap | null) => void = () => undefined;
  const deps: HandshakeDeps = {
    listen: async (event, cb) => {
      log.push(`listen ${event}`);
      if (opts.listenDelay) await new Promise<void>((r) => (releaseListen = r));
      handlers.set(event, cb);
      log.push(`listening ${event}`);
      return () => {
        handlers.delete(event);
        log.push(`unlisten ${event}`);
      };
    },
    emit: async (event, payload) => {
      log.push(`emit ${event} ${JSON.stringify(payload)}`);
    },
    addRecap: (r) => log.push(`recap ${r.sessionId}`),
    loadRecap: (id) => {
      log.push(`load ${id}`);
      return new Promise((r) => (resolveDirect = r));
    },
    flag: (name) => (opts.flags ?? []).includes(name),
    setTimer: (fn, ms) => {
      const t = { at: now + ms, fn, id: nextId++ };
      timers.push(t);
      return t.id;
    },
    clearTimer: (id) => {
      const i = timers.findIndex((t) => t.id === id);
      if (i >= 0) timers.splice(i, 1);
    },
    onChange: () => undefined,
  };
  const advance = (ms: number) => {
    now += ms;
    for (;;) {
      const due = timers.filter((t) => t.at <= now).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      timers.splice(timers.indexOf(due), 1);
      due.fn();
    }
  };
  const answer = (payload: unknown) => handlers.get(ANSWER_EVENT)?.(payload);
  return { log, deps, advance, answer, releaseListen: () => releaseListen(), resolveDirect: (r: ClientRecap | null) => resolveDirect(r), pending: () => timers.length };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

describe('the chat window recap handshake', () => {
  it('is listening before the request goes out, even when the listener takes a while', async () => {
    const r = rig({ listenDelay: true });
    const h = new RecapHandshake('c1', r.deps);
    const started = h.start();
    await flush();
    expect(r.log).toEqual([`listen ${ANSWER_EVENT}`]);
    r.releaseListen();
    await started;
    expect(r.log).toEqual([`listen ${ANSWER_EVENT}`, `listening ${ANSWER_EVENT}`, `emit ${REQUEST_EVENT} {"clientId":"c1"}`]);
  });

  it('takes the first answer for this client only, once', async () => {
    const r = rig();
    const h = new RecapHandshake('c1', r.deps);
    await h.start();
    r.answer({ clientId: 'c2', recap: recap('other') });
    expect(h.phase).toBe('waiting');
    r.answer({ clientId: 'c1', recap: recap('s1') });
    r.answer({ clientId: 'c1', recap: recap('s2') });
    expect(r.log.filter((l) => l.startsWith('recap'))).toEqual(['recap s1']);
    expect(h.phase).toBe('got');
    expect(h.recapReady).toBe(true);
  });

  it('an answer with no recap still settles the phase without adding anything', async () => {
    const r = rig();
    const h = new RecapHandshake('c1', r.deps);
    await h.start();
    r.answer({ clientId: 'c1', recap: null });
    expect([h.phase, h.recapReady]).toEqual(['got', true]);
    expect(r.log.some((l) => l.startsWith('recap'))).toBe(false);
  });

  it('goes silent after 500 ms and still takes a late answer once', async () => {
    const r = rig();
    const h = new RecapHandshake('c1', r.deps);
    await h.start();
    r.advance(499);
    expect(h.phase).toBe('waiting');
    r.advance(1);
    expect(h.phase).toBe('silent');
    h.onReady(true);
    // The widget flags are off: the dialog may open at once.
    expect(h.recapReady).toBe(true);
    r.answer({ clientId: 'c1', recap: recap('late') });
    r.answer({ clientId: 'c1', recap: recap('later') });
    expect(r.log.filter((l) => l.startsWith('recap'))).toEqual(['recap late']);
    expect(h.phase).toBe('got');
  });

  it.each([
    ['the lookup finds a recap in time', 'found', ['recap direct']],
    ['the lookup is slower than 800 ms', 'slow', ['recap main']],
    ['the lookup finds nothing', 'none', ['recap main']],
  ] as const)('silence with both widget flags on: %s', async (_name, kind, recaps) => {
    const r = rig({ flags: ['vantor-vaxo-widget', 'vantor-vaxo-widget-recap'] });
    const h = new RecapHandshake('c1', r.deps);
    await h.start();
    h.onReady(true);
    expect(h.recapReady).toBe(false);
    r.advance(500);
    h.onReady(true);
    h.onReady(true);
    expect(r.log.filter((l) => l.startsWith('load'))).toEqual(['load c1']);
    expect(h.recapReady).toBe(false);
    if (kind === 'slow') {
      r.advance(799);
      expect(h.recapReady).toBe(false);
      r.advance(1);
    } else {
      r.advance(200);
      r.resolveDirect(kind === 'found' ? recap('direct') : null);
      await flush();
    }
    expect(h.recapReady).toBe(true);
    // The main window answering afterwards is still taken once, but never adds a second recap.
    r.answer({ clientId: 'c1', recap: recap('main') });
    r.answer({ clientId: 'c1', recap: recap('again') });
    expect(r.log.filter((l) => l.startsWith('recap'))).toEqual(recaps);
  });

  it('without a client nothing is asked and the recap is ready once the page is', async () => {
    const r = rig();
    const h = new RecapHandshake(null, r.deps);
    await h.start();
    expect(r.log).toEqual([]);
    h.onReady(false);
    expect(h.recapReady).toBe(false);
    h.onReady(true);
    expect(h.recapReady).toBe(true);
  });

  it('dispose stops listening and leaves no timer behind', async () => {
    const r = rig();
    const h = new RecapHandshake('c1', r.deps);
    await h.start();
    h.dispose();
    expect(r.pending()).toBe(0);
    expect(r.log.at(-1)).toBe(`unlisten ${ANSWER_EVENT}`);
  });
});
