import { describe, expect, it } from 'vitest';
import { rankSuggestions, type ClientHistory } from '@/features/quickStart/lib/ranking';

const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();
const hist = (clientId: string, over: Partial<ClientHistory> = {}): ClientHistory => ({
  clientId, archived: false, createdAtMs: at(2026, 1, 1), timedStarts: [], untimedDays: [], ...over,
});
const ids = (...l: string[]) => new Set(l);

// Thursday, 17 December 2026.
describe('quick-start ranking', () => {
  const thursdays = [at(2026, 12, 10, 18), at(2026, 12, 3, 18), at(2026, 11, 26, 18)];

  it('a weekly slot holds within 30 minutes of its time, with its streak', () => {
    const h = [hist('a', { timedStarts: thursdays })];
    const r = rankSuggestions(h, ids('a'), at(2026, 12, 17, 18, 20));
    expect(r).toEqual([{ clientId: 'a', score: 5, reason: { kind: 'slot', weekday: 4, timeMs: thursdays[0], streak: 3, interval: 7 } }]);
    const later = rankSuggestions(h, ids('a'), at(2026, 12, 17, 18, 40));
    expect(later[0]?.reason.kind).not.toBe('slot');
  });

  it('every other Monday holds only in the weeks of its rhythm', () => {
    const mondays = [at(2026, 12, 7, 10), at(2026, 11, 23, 10), at(2026, 11, 9, 10)];
    const h = [hist('b', { timedStarts: mondays })];
    expect(rankSuggestions(h, ids('b'), at(2026, 12, 21, 10))[0].reason).toMatchObject({ kind: 'slot', interval: 14, streak: 3 });
    expect(rankSuggestions(h, ids('b'), at(2026, 12, 14, 10)).find((s) => s.reason.kind === 'slot')).toBeUndefined();
  });

  it('a client seen today is never suggested; archived ones neither; only clients of the list', () => {
    const h = [
      hist('a', { timedStarts: [...thursdays, at(2026, 12, 17, 9)] }),
      hist('c', { archived: true, timedStarts: thursdays }),
      hist('d', { timedStarts: thursdays }),
    ];
    expect(rankSuggestions(h, ids('a', 'c'), at(2026, 12, 17, 18))).toEqual([]);
  });

  it('rhythm and new clients; equal scores by the more recent last session', () => {
    const now = at(2026, 12, 17, 12);
    const h = [
      hist('r1', { untimedDays: ['2026-11-26', '2026-12-03', '2026-12-10'] }),
      hist('r2', { untimedDays: ['2026-11-25', '2026-12-02', '2026-12-09'] }),
      hist('n', { createdAtMs: at(2026, 12, 1) }),
      hist('old', { createdAtMs: at(2026, 10, 1) }),
    ];
    const r = rankSuggestions(h, ids('r1', 'r2', 'n', 'old'), now);
    expect(r.map((s) => s.clientId)).toEqual(['r1', 'r2', 'n']);
    expect(r[0].reason).toEqual({ kind: 'rhythm', daysAgo: 7 });
    expect(r[2].reason).toEqual({ kind: 'new' });
  });
});
