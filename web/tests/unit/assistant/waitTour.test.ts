import { describe, expect, it } from 'vitest';
import { outsideFeature, parseWaitTour, planNext, processingFeature, type TourFacts } from '@/features/assistant/news/waitTour';

const OPEN: TourFacts = { introduced: [], scheduleOn: true, hasSchedule: false, siteAvailable: true };

describe('wait tour choice', () => {
  it.each<[string, number, Partial<TourFacts>, string | null]>([
    ['first session: the recap', 1, {}, 'recap'],
    ['first session, recap known: nothing yet', 1, { introduced: ['recap'] }, null],
    ['second session: the schedule', 2, { introduced: ['recap'] }, 'schedule'],
    ['second session with appointments: nothing', 2, { introduced: ['recap'], hasSchedule: true }, null],
    ['second session, schedule section off', 2, { introduced: ['recap'], scheduleOn: false }, null],
    ['second session, recap missed: the recap first', 2, {}, 'recap'],
    ['third session: the gift', 3, { introduced: ['recap', 'schedule'] }, 'gift'],
    ['third session without the site feature', 3, { introduced: ['recap', 'schedule'], siteAvailable: false }, null],
    ['fourth session: the tour is over', 4, {}, null],
    ['no session counted', 0, {}, null],
  ])('%s', (_n, nth, f, want) => {
    expect(processingFeature(nth, { ...OPEN, ...f })).toBe(want);
  });

  it.each<[number, Partial<TourFacts> & { insightsOn?: boolean }, string | null]>([
    [1, {}, null],
    [2, {}, 'schedule'],
    [3, {}, 'schedule'],
    [3, { introduced: ['schedule'] }, null],
    [4, {}, null],
    [5, {}, 'insights'],
    [5, { insightsOn: false }, null],
    [5, { introduced: ['insights'] }, null],
    [6, {}, null],
  ])('outside processing with %i finished sessions (%j) → %s', (finished, f, want) => {
    expect(outsideFeature(finished, { ...OPEN, insightsOn: true, ...f })).toBe(want);
  });

  it.each([['["recap","nope","gift"]', ['recap', 'gift']], ['{', []], ['{"recap":1}', []], [null, []]])('reads %j as %j', (raw, want) => {
    expect(parseWaitTour(raw)).toEqual(want);
  });
});

describe('next session plan', () => {
  it.each([
    ['a week on, start kept', { dateKey: '2026-06-10', startMin: 600 }, '2026-06-10', { dateKey: '2026-06-17', startMin: 600 }],
    ['start 10:14 rounds down', { dateKey: '2026-06-10', startMin: 614 }, '2026-06-10', { dateKey: '2026-06-17', startMin: 600 }],
    ['start 10:15 rounds up', { dateKey: '2026-06-10', startMin: 615 }, '2026-06-10', { dateKey: '2026-06-17', startMin: 630 }],
    ['start 23:50 stays at 23:30', { dateKey: '2026-06-10', startMin: 1430 }, '2026-06-10', { dateKey: '2026-06-17', startMin: 1410 }],
    ['a week on is today: one more week', { dateKey: '2026-06-10', startMin: 600 }, '2026-06-17', { dateKey: '2026-06-24', startMin: 600 }],
    ['an old session: the first same weekday after today', { dateKey: '2026-05-06', startMin: 600 }, '2026-06-18', { dateKey: '2026-06-24', startMin: 600 }],
    ['across the year end', { dateKey: '2026-12-28', startMin: 540 }, '2026-12-28', { dateKey: '2027-01-04', startMin: 540 }],
  ])('%s', (_n, session, today, want) => {
    expect(planNext(session, today)).toEqual(want);
  });
});
