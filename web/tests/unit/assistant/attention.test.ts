import { describe, expect, it } from 'vitest';
import { decide, freshAttention, grant, react, type AskOptions, type AttentionKind, type AttentionState, type World } from '@/features/assistant/strip/attention';

const NOW = new Date(2026, 2, 10, 14, 0).getTime();
const MIN = 60_000;
const DAY = 86_400_000;

const calm = (over: Partial<World> = {}): World => ({
  now: NOW, hintsOff: false, recording: false, uploading: false, errorToastUp: false, errorClosedAt: null,
  assistantBusy: false, assistantIdleSince: null, stripBusy: false, focused: true, launchedAt: NOW - 3 * 3_600_000,
  nextSessionAt: null, nudgeUp: false, recordingStoppedAt: null, ...over,
});
const state = (over: Partial<AttentionState> = {}): AttentionState => ({ ...freshAttention(NOW), ...over });

describe('attention budget: one row per rule', () => {
  type Row = [string, AttentionKind, AskOptions, Partial<World>, Partial<AttentionState>, 'granted' | 'deferred' | 'dropped', number];
  it.each<Row>([
    ['all calm', 'news', {}, {}, {}, 'granted', 0],
    ['1 suggestions off', 'news', {}, { hintsOff: true }, {}, 'dropped', 1],
    ['2 recording drops a T kind', 'nudge', {}, { recording: true }, {}, 'dropped', 2],
    ['2 uploading defers an L kind', 'news', {}, { uploading: true }, {}, 'deferred', 2],
    ['3 an error toast is up', 'recap', {}, { errorToastUp: true }, {}, 'deferred', 3],
    ['3 an error toast closed 119 s ago', 'recap', {}, { errorClosedAt: NOW - 119_000 }, {}, 'deferred', 3],
    ['3 an error toast closed 120 s ago', 'recap', {}, { errorClosedAt: NOW - 120_000 }, {}, 'granted', 0],
    ['4 the assistant is busy', 'news', {}, { assistantBusy: true }, {}, 'deferred', 4],
    ['4 idle for 4 minutes', 'news', {}, { assistantIdleSince: NOW - 4 * MIN }, {}, 'deferred', 4],
    ['5 the strip is busy', 'news', {}, { stripBusy: true }, {}, 'deferred', 5],
    ['5 the message owns the strip', 'news', { ownStrip: true }, { stripBusy: true }, {}, 'granted', 0],
    ['6 the window is not focused', 'news', {}, { focused: false }, {}, 'deferred', 6],
    ['7 launched 19 s ago', 'news', {}, { launchedAt: NOW - 19_000 }, {}, 'deferred', 7],
    ['7 an ask waits two minutes after launch', 'ask', {}, { launchedAt: NOW - 100_000 }, {}, 'deferred', 7],
    ['8 a session starts within the hour', 'news', {}, { nextSessionAt: NOW + 59 * MIN }, {}, 'deferred', 8],
    ['8 a session started 49 minutes ago', 'ask', {}, { nextSessionAt: NOW - 49 * MIN }, {}, 'deferred', 8],
    ['8 T kinds ignore the session', 'recap', {}, { nextSessionAt: NOW + 10 * MIN }, {}, 'granted', 0],
    ['9 a nudge is up', 'recap', {}, { nudgeUp: true }, {}, 'deferred', 9],
    ['10 a recording stopped 9 minutes ago', 'news', {}, { recordingStoppedAt: NOW - 9 * MIN }, {}, 'deferred', 10],
    ['10 a recap may follow a recording', 'recap', {}, { recordingStoppedAt: NOW - 9 * MIN }, {}, 'granted', 0],
    ['11 level 4 blocks an ask', 'ask', {}, {}, { levels: { news: 0, nudge: 0, ready_counts: 0, ask: 4, recap: 0 } }, 'deferred', 11],
    ['12 quiet with a message today', 'recap', {}, {}, { quiet: 1, todayTL: 1 }, 'dropped', 12],
    ['13 the last message 14 minutes ago', 'news', {}, {}, { lastAt: NOW - 14 * MIN }, 'deferred', 13],
    ['13 a follow-up is not spaced', 'news', { follows: true }, {}, { lastAt: NOW - 1 * MIN }, 'granted', 0],
    ['13 a nudge needs two minutes', 'nudge', {}, {}, { lastAt: NOW - 3 * MIN }, 'granted', 0],
    ['14 three messages today', 'recap', {}, {}, { todayTL: 3 }, 'dropped', 14],
    ['14 one L message today', 'news', {}, {}, { todayL: 1 }, 'deferred', 14],
    ['14 one ask today', 'ask', { variant: 'hot' }, {}, { todayAsk: 1 }, 'dropped', 14],
    ['14 updated news are not capped', 'news', { variant: 'updated' }, {}, { todayTL: 3, todayL: 2 }, 'granted', 0],
    ['14 yesterday’s counters do not count', 'recap', {}, {}, { todayTL: 3, day: '2026-03-09' }, 'granted', 0],
  ])('%s', (_name, kind, opts, world, st, outcome, step) => {
    const d = decide(state(st), kind, opts, calm(world));
    expect([d.outcome, d.step]).toEqual([outcome, step]);
  });
});

describe('attention budget: levels', () => {
  const g = 'granted';
  const x = 'refused';
  // Per kind and options: outcomes at levels 0..4, last shown 2 hours ago / 4 days ago.
  it.each<[AttentionKind, AskOptions, string[], string[]]>([
    ['recap', {}, [g, x, x, x, x], [g, g, g, x, x]],
    ['ready_counts', {}, [g, x, x, x, x], [g, g, g, x, x]],
    ['nudge', {}, [g, x, x, x, x], [g, g, g, x, x]],
    ['news', {}, [g, x, x, x, x], [g, g, g, x, x]],
    ['news', { variant: 'updated' }, [g, x, x, g, g], [g, g, g, g, g]],
    ['ask', {}, [g, g, g, g, x], [g, g, g, g, x]],
    ['ask', { variant: 'hot' }, [g, g, g, g, g], [g, g, g, g, g]],
  ])('%s %o', (kind, opts, recent, older) => {
    for (const [ago, row] of [[2 * 3_600_000, recent], [4 * DAY, older]] as const) {
      const got = [0, 1, 2, 3, 4].map((level) => {
        const d = decide(state({ levels: { news: 0, nudge: 0, ready_counts: 0, ask: 0, recap: 0, [kind]: level }, lastShown: { [kind]: NOW - ago } }), kind, opts, calm());
        return d.outcome === 'granted' ? g : d.step === 11 ? x : `step ${d.step}`;
      });
      expect(got).toEqual(row);
    }
  });
});

describe('attention budget: quiet', () => {
  const g = 'granted';
  const x = 'refused';
  // Outcomes at quiet 0, 1 and 2.
  it.each<[string, AttentionKind, AskOptions, Partial<AttentionState>, string[]]>([
    ['nudge not shown today', 'nudge', {}, {}, [g, g, g]],
    ['nudge shown today', 'nudge', {}, { lastShown: { nudge: NOW - 3_600_000 } }, [g, g, x]],
    ['news', 'news', {}, { lastLAt: NOW - 10 * DAY }, [g, g, x]],
    ['updated news', 'news', { variant: 'updated' }, { lastLAt: NOW - 10 * DAY }, [g, g, g]],
    ['updated news 5 days after the last L', 'news', { variant: 'updated' }, { lastLAt: NOW - 5 * DAY }, [g, g, x]],
    ['news 2 days after the last L', 'news', {}, { lastLAt: NOW - 2 * DAY }, [g, x, x]],
    ['hot ask', 'ask', { variant: 'hot' }, {}, [g, g, g]],
    ['recap', 'recap', {}, {}, [g, g, x]],
    ['recap after a message today', 'recap', {}, { todayTL: 1 }, [g, x, x]],
  ])('%s', (_name, kind, opts, st, row) => {
    const got = ([0, 1, 2] as const).map((quiet) => {
      const d = decide(state({ ...st, quiet }), kind, opts, calm());
      return d.outcome === 'granted' ? g : d.step === 12 ? x : `step ${d.step}`;
    });
    expect(got).toEqual(row);
  });
});

describe('attention budget: learning', () => {
  it('eight negative reactions in a row go quiet 2: only nudges pass, once a day', () => {
    let s = state();
    for (let i = 0; i < 5; i++) s = react(s, 'news', 'ignored', NOW);
    expect(s.quiet).toBe(1);
    for (let i = 0; i < 3; i++) s = react(s, 'ask', 'dismissed', NOW);
    expect(s.quiet).toBe(2);
    expect(s.levels).toMatchObject({ news: 4, ask: 3 });
    expect(decide(s, 'recap', {}, calm()).outcome).toBe('dropped');
    expect(decide(s, 'nudge', {}, calm()).outcome).toBe('granted');
    s = grant(s, 'nudge', {}, NOW);
    expect(decide(s, 'nudge', {}, calm({ now: NOW + 10 * MIN })).outcome).toBe('dropped');
    expect(decide(s, 'nudge', {}, calm({ now: NOW + DAY })).outcome).toBe('granted');
  });

  it('engaging lowers the kind and, once a week, every other kind', () => {
    let s = state({ levels: { news: 2, nudge: 2, ready_counts: 2, ask: 2, recap: 2 }, quiet: 2, thawAt: NOW - 8 * DAY });
    s = react(s, 'recap', 'engaged', NOW);
    expect(s.levels).toEqual({ news: 1, nudge: 1, ready_counts: 1, ask: 1, recap: 1 });
    expect([s.quiet, s.thawAt]).toEqual([1, NOW]);
    s = react(s, 'recap', 'engaged', NOW + DAY);
    expect(s.levels).toEqual({ news: 1, nudge: 1, ready_counts: 1, ask: 1, recap: 0 });
  });

  it('a grant counts the message into the day', () => {
    const s = grant(grant(state(), 'news', {}, NOW), 'nudge', {}, NOW + MIN);
    expect(s).toMatchObject({ todayTL: 1, todayL: 1, todayAsk: 0, lastAt: NOW + MIN, lastLAt: NOW });
  });
});
