// The recap offer sent as a system notification when the therapist leaves a session page with a
// ready note: the same recap rules, at most once a day, and never in the hour around a session.
import { describe, expect, it } from 'vitest';
import { assistantSessionHooks, type HookDeps } from '@/features/assistant/dock/sessionHooks';
import { nearSession, scheduledSpans, type Span } from '@/features/assistant/recap/awayNotice';
import { emptyRecapLog, readRecapLog, recapNotificationAccepted, RECAP_LOG_KEY } from '@/features/assistant/recap/offerLog';
import { data, rule, series } from '../schedule/fixtures';
import { makeStore } from './conversationKit';

const INPUT = { sessionId: 's1', clientId: 'c1', isDemo: false, noteReady: true, transcriptReady: true, pointCount: 3 };
// Local times, so the day and the schedule's wall-clock minutes agree on any machine.
const at = (day: number, h: number, m = 0) => new Date(2026, 2, day, h, m).getTime();

function setup(opts: { spans?: Span[]; shown?: boolean; recording?: boolean } = {}) {
  const h = makeStore();
  let now = at(10, 14);
  const sent: { title: string; body: string; extra: Record<string, string> }[] = [];
  const tracked: [string, unknown][] = [];
  const deps: HookDeps = {
    store: h.store,
    storage: { get: (k) => h.stored.get(k) ?? null, set: (k, v) => void h.stored.set(k, v) },
    now: () => now,
    recording: () => !!opts.recording,
    track: (e, p) => void tracked.push([e, p]),
    away: {
      scheduled: async () => opts.spans ?? [],
      notify: async (n) => {
        sent.push(n);
        return opts.shown ?? true;
      },
      texts: () => ({ title: 'Send the client a session recap?', body: 'The recap is ready, you can edit it before sending.' }),
    },
  };
  const hooks = assistantSessionHooks(deps);
  const log = () => readRecapLog(h.stored.get(RECAP_LOG_KEY) ?? null);
  return { ...h, deps, hooks, sent, tracked, log, setNow: (t: number) => void (now = t) };
}

describe('the recap notification after leaving the page', () => {
  it('names the session so a click opens its recap, and counts as the offer for that session', async () => {
    const s = setup();
    expect(await s.hooks.afterNoteAway(INPUT)).toBe(true);
    expect(s.sent).toEqual([{ title: 'Send the client a session recap?', body: 'The recap is ready, you can edit it before sending.', extra: { sessionId: 's1', recap: 'client' } }]);
    expect(s.log()).toMatchObject({ asked: ['s1'], notifiedDay: '2026-03-10' });
    expect(s.tracked).toContainEqual(['recap_prompt_shown', { channel: 'os_notification' }]);
    // The page's own offer for that session is not made again.
    expect(s.hooks.offerAfterNote(INPUT)).not.toBe('offered');
  });

  it('goes out at most once a day', async () => {
    const s = setup();
    expect(await s.hooks.afterNoteAway(INPUT)).toBe(true);
    s.setNow(at(10, 23, 59));
    expect(await s.hooks.afterNoteAway({ ...INPUT, sessionId: 's2', clientId: 'c2' })).toBe(false);
    s.setNow(at(11, 0, 1));
    expect(await s.hooks.afterNoteAway({ ...INPUT, sessionId: 's3', clientId: 'c2' })).toBe(true);
    expect(s.sent.map((n) => n.extra.sessionId)).toEqual(['s1', 's3']);
  });

  it('one that could not be shown uses up nothing', async () => {
    const s = setup({ shown: false });
    expect(await s.hooks.afterNoteAway(INPUT)).toBe(false);
    expect(s.log()).toMatchObject({ asked: [], notifiedDay: null });
    expect(s.tracked).toEqual([]);
  });

  // Now is 14:00; each row is one scheduled session.
  const around: [string, Span, boolean][] = [
    ['a session starting within the hour', { start: at(10, 14, 50), end: at(10, 15, 40) }, false],
    ['a session starting in just over an hour', { start: at(10, 15, 1), end: at(10, 15, 51) }, true],
    ['a session under way', { start: at(10, 13, 30), end: at(10, 14, 20) }, false],
    ['a session that ended within the hour', { start: at(10, 12, 20), end: at(10, 13, 10) }, false],
    ['a session that ended over an hour ago', { start: at(10, 12), end: at(10, 12, 50) }, true],
  ];
  it.each(around)('%s: sent %s', async (_n, span, want) => {
    const s = setup({ spans: [span] });
    expect(await s.hooks.afterNoteAway(INPUT)).toBe(want);
    expect(s.sent).toHaveLength(want ? 1 : 0);
    expect(s.log().notifiedDay).toBe(want ? '2026-03-10' : null);
  });

  it('follows the recap rules: a muted client, offers off, a recording, a session already asked', async () => {
    const logs: Partial<ReturnType<typeof emptyRecapLog>>[] = [{ clients: { c1: { declines: 2, copiedAt: null } } }, { off: true }, { asked: ['s1'] }, { copied: ['s1'] }];
    for (const log of logs) {
      const s = setup();
      s.stored.set(RECAP_LOG_KEY, JSON.stringify({ ...emptyRecapLog(), ...log }));
      expect(await s.hooks.afterNoteAway(INPUT)).toBe(false);
    }
    expect(await setup({ recording: true }).hooks.afterNoteAway(INPUT)).toBe(false);
    expect(await setup().hooks.afterNoteAway({ ...INPUT, isDemo: true })).toBe(false);
    expect(await setup().hooks.afterNoteAway({ ...INPUT, clientId: null })).toBe(false);
  });

  it('a click on it takes the offer: the streak of declines ends, the client’s declines stay', () => {
    const s = setup();
    s.stored.set(RECAP_LOG_KEY, JSON.stringify({ ...emptyRecapLog(), streak: 2, clients: { c1: { declines: 1, copiedAt: null } } }));
    recapNotificationAccepted(s.deps.storage);
    expect(s.log()).toMatchObject({ streak: 0, clients: { c1: { declines: 1 } } });
  });
});

describe('the scheduled sessions around now', () => {
  const now = at(10, 14);
  it('takes client appointments of yesterday, today and tomorrow, in device time, without declined ones or blocks', () => {
    const d = data({
      appointments: [
        series({ id: 'today', dateKey: '2026-03-10', startMin: 14 * 60 + 30, durationMin: 50 }),
        series({ id: 'declined', dateKey: '2026-03-10', startMin: 14 * 60, status: 'declined' }),
        series({ id: 'block', dateKey: '2026-03-10', startMin: 14 * 60, kind: 'block', clientId: null }),
        series({ id: 'late', dateKey: '2026-03-09', startMin: 23 * 60 + 30, durationMin: 60 }),
        series({ id: 'far', dateKey: '2026-03-13', startMin: 14 * 60 }),
      ],
    });
    expect(scheduledSpans(d, now)).toEqual(
      expect.arrayContaining([
        { start: at(10, 14, 30), end: at(10, 15, 20) },
        { start: at(9, 23, 30), end: at(10, 0, 30) },
      ]),
    );
    expect(scheduledSpans(d, now)).toHaveLength(2);
  });

  it('expands a weekly series onto today', () => {
    const d = data({ appointments: [series({ dateKey: '2026-02-24', startMin: 15 * 60 - 20, durationMin: 50, recurrence: rule() })] });
    const spans = scheduledSpans(d, now);
    expect(spans).toEqual([{ start: at(10, 14, 40), end: at(10, 15, 30) }]);
    expect(nearSession(spans, now)).toBe(true);
    expect(nearSession(spans, at(10, 16, 31))).toBe(false);
  });
});
