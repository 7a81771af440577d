import { describe, expect, it } from 'vitest';
import { CALL_CAUGHT_KEY, FIRST_NOTE_KEY } from '@/features/assistant/news/memory';
import { callCaughtAt, hasFirstNote, recordCallCaught, recordFirstNote, recordingFromLine } from '@/features/assistant/news/signals';

const mem = (init: Record<string, string> = {}) => {
  const m = new Map(Object.entries(init));
  return { m, s: { getItem: (k: string) => m.get(k) ?? null, setItem: (k: string, v: string) => void m.set(k, v) } };
};

describe('news signals', () => {
  it('keeps the time of the first call caught, not of later ones nor of an ended call', () => {
    const { m, s } = mem();
    recordCallCaught(s, { source: 'Zoom', ended: true }, 100);
    expect(callCaughtAt(s)).toBeNull();
    recordCallCaught(s, null, 150);
    recordCallCaught(s, 'Zoom', 160);
    expect(callCaughtAt(s)).toBeNull();
    recordCallCaught(s, { source: 'Zoom', ended: false }, 200);
    recordCallCaught(s, { source: 'Meet' }, 300);
    expect(m.get(CALL_CAUGHT_KEY)).toBe('200');
    expect(callCaughtAt(s)).toBe(200);
  });

  it.each([['junk'], ['-5'], ['1e3'], ['']])('reads a stored call time %j as none', (raw) => {
    expect(callCaughtAt(mem({ [CALL_CAUGHT_KEY]: raw }).s)).toBeNull();
  });

  it('records the first note once', () => {
    const { m, s } = mem();
    expect(hasFirstNote(s)).toBe(false);
    recordFirstNote(s);
    expect(m.get(FIRST_NOTE_KEY)).toBe('1');
    expect(hasFirstNote(s)).toBe(true);
    expect(hasFirstNote(mem({ [FIRST_NOTE_KEY]: 'yes' }).s)).toBe(false);
  });

  it.each<[unknown, boolean | null]>([
    ['STATUS recording', true],
    ['STATUS recording 1765000000000', true],
    ['STATUS starting', true],
    ['STATUS paused', true],
    ['STATUS resumed', true],
    ['STATUS processing /rec/a.wav', false],
    ['STATUS stopped /rec/a.wav', false],
    ['STATUS failed', false],
    ['TERMINATED 0', false],
    ['ERROR mic_denied no access', false],
    ['STATUS post_pass_timing 1 2 3 4 5', null],
    ['STATUS recordingx', null],
    ['LEVEL 0.4', null],
    [42, null],
  ])('capture line %j → recording %s', (line, want) => {
    expect(recordingFromLine(line)).toBe(want);
  });
});
