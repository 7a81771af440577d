// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { deliverTo, PushToTalk, type FocusKind, type SpeechAdapter } from '@/features/assistant/dictation/pushToTalk';

const SPACE = { key: ' ', repeat: false, composing: false, modifier: false };
const flush = () => new Promise((r) => setTimeout(r, 0));

function rig(o: { focus?: FocusKind; canStart?: boolean; modal?: boolean; start?: () => Promise<void>; stop?: () => Promise<string>; browser?: boolean } = {}) {
  let now = 0;
  const timers = new Map<number, { at: number; fn: () => void }>();
  let seq = 0;
  const log: string[] = [];
  const delivered: string[] = [];
  const w = { focus: o.focus ?? ('input-empty' as FocusKind), canStart: o.canStart ?? true };
  const speech: SpeechAdapter = {
    start: async () => {
      log.push('start');
      await (o.start ?? (async () => undefined))();
    },
    stop: async () => {
      log.push('stop');
      return (o.stop ?? (async () => 'hello there'))();
    },
  };
  const ptt = new PushToTalk({
    speech,
    canStart: () => w.canStart,
    focus: () => w.focus,
    modalOpen: () => !!o.modal,
    isBrowserFailure: () => !!o.browser,
    deliver: (t) => void delivered.push(t),
    changed: () => undefined,
    now: () => now,
    setTimer: (fn, ms) => (timers.set(++seq, { at: now + ms, fn }), seq),
    clearTimer: (t) => void timers.delete(t as number),
  });
  const advance = (ms: number) => {
    now += ms;
    for (const [id, t] of [...timers]) {
      if (t.at > now) continue;
      timers.delete(id);
      t.fn();
    }
  };
  return { ptt, advance, log, delivered, w, timers };
}

describe('push-to-talk', () => {
  it('a hold of 250 ms or more listens and delivers the text on release', async () => {
    const r = rig();
    expect(r.ptt.keyDown(SPACE)).toBe(true);
    r.advance(249);
    expect(r.ptt.phase).toBe('idle');
    r.advance(1);
    expect(r.ptt.phase).toBe('listening');
    r.advance(900);
    r.ptt.keyUp(' ');
    expect(r.ptt.phase).toBe('processing');
    await flush();
    expect(r.ptt.phase).toBe('idle');
    expect(r.delivered).toEqual(['hello there']);
    expect(r.log).toEqual(['start', 'stop']);
  });

  it('a tap shorter than 250 ms starts nothing and leaves no timer', () => {
    const r = rig();
    expect(r.ptt.keyDown(SPACE)).toBe(true);
    r.advance(120);
    r.ptt.keyUp(' ');
    r.advance(500);
    expect(r.log).toEqual([]);
    expect(r.timers.size).toBe(0);
  });

  it.each([
    ['the input holds text (a normal space)', { focus: 'input-text' as FocusKind }],
    ['another text field has the focus', { focus: 'editable' as FocusKind }],
    ['a button has the focus', { focus: 'control' as FocusKind }],
    ['a modal dialog is open', { modal: true }],
    ['an answer is streaming', { canStart: false }],
  ])('lets Space through when %s', (_n, o) => {
    const r = rig(o);
    expect(r.ptt.keyDown(SPACE)).toBe(false);
    r.advance(1_000);
    expect(r.log).toEqual([]);
  });

  it.each([
    ['a repeated key', { ...SPACE, repeat: true }],
    ['a modifier', { ...SPACE, modifier: true }],
    ['composing', { ...SPACE, composing: true }],
    ['another key', { ...SPACE, key: 'a' }],
  ])('ignores %s', (_n, key) => {
    expect(rig().ptt.keyDown(key)).toBe(false);
  });

  it('does not begin when the focus moved into a text field during the hold', () => {
    const r = rig({ focus: 'none' });
    r.ptt.keyDown(SPACE);
    r.w.focus = 'editable';
    r.advance(300);
    expect(r.ptt.phase).toBe('idle');
    r.ptt.keyUp(' ');
    expect(r.log).toEqual([]);
  });

  it('losing the window focus ends a hold like a key up', async () => {
    const r = rig();
    r.ptt.keyDown(SPACE);
    r.advance(400);
    r.ptt.blur();
    await flush();
    expect(r.delivered).toEqual(['hello there']);
  });

  it.each([
    ['nothing heard', { stop: async () => '  ' }, 'empty'],
    ['the recogniser failed', { stop: async () => Promise.reject(new Error('x')) }, 'stt'],
    ['the browser service refused', { stop: async () => Promise.reject(new Error('network')), browser: true }, 'browser'],
    ['the start failed', { start: async () => Promise.reject(new Error('busy')) }, 'empty'],
  ])('ends with an error when %s', async (_n, o, error) => {
    const r = rig(o);
    r.ptt.click();
    await flush();
    r.ptt.click();
    await flush();
    expect(r.ptt.phase).toBe('idle');
    expect(r.ptt.error).toBe(error);
    expect(r.delivered).toEqual([]);
  });

  it('finishes when the view goes away while listening', async () => {
    const r = rig();
    r.ptt.click();
    r.ptt.dispose();
    await flush();
    expect(r.delivered).toEqual(['hello there']);
  });

  it.each([
    ['Ask about ', true, { draft: 'Ask about sleep' }],
    ['', false, { draft: 'sleep' }],
    ['', true, { send: 'sleep' }],
  ] as const)('with the draft %j and sending %s, the text goes %o', (draft, canSend, out) => {
    expect(deliverTo(draft, canSend, 'sleep')).toEqual(out);
  });
});
