// @vitest-environment node
// The account username: local rules at once, availability after 350 ms of quiet, newest check wins.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createUsernameCheck, type Availability } from '@/features/settings/lib/usernameCheck';

type Pending = { name: string; resolve: (a: Availability) => void };

function setup() {
  const calls: Pending[] = [];
  const shown: Array<string | null> = [];
  const check = (name: string) => new Promise<Availability>((resolve) => calls.push({ name, resolve }));
  const c = createUsernameCheck(check, (s) => shown.push(s));
  return { c, calls, shown };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('username check', () => {
  it('checks once, 350 ms after the last keystroke, the lower-cased trimmed value', async () => {
    const { c, calls, shown } = setup();
    c.typed('Anna_K');
    await vi.advanceTimersByTimeAsync(200);
    c.typed(' Anna_Ko ');
    await vi.advanceTimersByTimeAsync(349);
    expect(calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls.map((x) => x.name)).toEqual(['anna_ko']);
    calls[0].resolve('taken');
    await vi.advanceTimersByTimeAsync(0);
    expect(shown).toEqual(['checking', 'checking', 'taken']);
  });

  it('drops the answer for an older value that arrives after the newer one', async () => {
    const { c, calls, shown } = setup();
    c.typed('first_name');
    await vi.advanceTimersByTimeAsync(350);
    c.typed('second_name');
    await vi.advanceTimersByTimeAsync(350);
    calls[1].resolve('available');
    await vi.advanceTimersByTimeAsync(0);
    calls[0].resolve('taken');
    await vi.advanceTimersByTimeAsync(0);
    expect(shown.at(-1)).toBe('available');
    expect(shown).not.toContain('taken');
  });

  it('shows a broken rule at once and asks nothing', async () => {
    const { c, calls, shown } = setup();
    c.typed('ab');
    c.typed('bad name');
    c.typed('settings');
    await vi.advanceTimersByTimeAsync(1000);
    expect(shown).toEqual(['tooShort', 'invalid', 'reserved']);
    expect(calls).toEqual([]);
  });

  it.each([
    ['a valid changed value', 'new_name', 'old_name', 'new_name', 0],
    ['an invalid value', 'x', 'old_name', null, 0],
    ['the saved value in other case', 'Old_Name ', 'old_name', null, 1],
  ])('leaving within 350 ms with %s', async (_what, typed, saved, want, checks) => {
    const { c, calls } = setup();
    c.typed(typed);
    await vi.advanceTimersByTimeAsync(100);
    expect(c.leave(typed, saved)).toBe(want);
    await vi.advanceTimersByTimeAsync(1000);
    // A save replaces the pending check; an unsaved valid value keeps its own.
    expect(calls.length).toBe(checks);
  });
});
