// The client's appointment held now and the next one, as the active session page reads them from the schedule.
import { describe, expect, it } from 'vitest';
import { appointmentLabel, currentAppointmentEnd, nextAppointment } from '@/features/activeSession/lib/clientSchedule';
import { plannedEndArgs } from '@/features/activeSession/lib/plannedEnd';
import { data, rule, series } from '../schedule/fixtures';

const TODAY = '2026-01-05'; // a Monday
// 9:20 on the device's clock: the recording runs inside the 9:00 appointment.
const NOW = new Date(2026, 0, 5, 9, 20).getTime();
const NOW_MIN = 9 * 60 + 20;

describe("the client's next appointment", () => {
  it.each([
    { why: 'the appointment held now is not the next one', appts: [series({ startMin: 540 })], next: null },
    { why: 'an appointment later today is', appts: [series({ startMin: 540 }), series({ id: 's2', startMin: 900 })], next: '2026-01-05 900' },
    { why: 'one starting within ten minutes counts as held now', appts: [series({ startMin: NOW_MIN + 10 })], next: null },
    { why: 'one starting in eleven minutes is next', appts: [series({ startMin: NOW_MIN + 11 })], next: `2026-01-05 ${NOW_MIN + 11}` },
    { why: 'the earliest of later days wins', appts: [series({ id: 'a', dateKey: '2026-01-09' }), series({ id: 'b', dateKey: '2026-01-07', startMin: 1000 })], next: '2026-01-07 1000' },
    { why: 'a weekly series gives next week', appts: [series({ recurrence: rule({ weekdays: [1] }) })], next: '2026-01-12 540' },
    { why: 'declined ones are skipped', appts: [series({ dateKey: '2026-01-06', status: 'declined' })], next: null },
    { why: 'other clients and blocks are skipped', appts: [series({ dateKey: '2026-01-06', clientId: 'c2' }), series({ id: 'k', dateKey: '2026-01-06', kind: 'block', clientId: null })], next: null },
    { why: 'earlier days are past', appts: [series({ dateKey: '2026-01-02' })], next: null },
  ])('$why', ({ appts, next }) => {
    const got = nextAppointment(data({ appointments: appts }), 'c1', TODAY, NOW_MIN);
    expect(got ? `${got.dateKey} ${got.startMin}` : null).toBe(next);
  });

  it('is labelled "<date>, <time>" in the locale', () => {
    const o = nextAppointment(data({ appointments: [series({ dateKey: '2026-01-07', startMin: 18 * 60 + 5 })] }), 'c1', TODAY, NOW_MIN);
    expect(appointmentLabel(o!, 'en-US')).toBe('Wed, Jan 7, 6:05 PM');
    expect(appointmentLabel(o!, 'de')).toBe('Mi., 7. Jan., 18:05');
  });
});

describe("the end of the client's appointment held now", () => {
  it.each([
    { why: 'the 9:00 appointment of 50 minutes ends at 9:50', appts: [series()], clientId: 'c1', end: new Date(2026, 0, 5, 9, 50).getTime() },
    { why: 'another client has none', appts: [series()], clientId: 'c2', end: null },
    { why: 'an appointment that ended has none', appts: [series({ startMin: 480, durationMin: 60 })], clientId: 'c1', end: null },
    { why: 'a declined one has none', appts: [series({ status: 'declined' })], clientId: 'c1', end: null },
  ])('$why', ({ appts, clientId, end }) => {
    expect(currentAppointmentEnd(data({ appointments: appts }), clientId, TODAY, NOW)).toBe(end);
  });
});

describe('the planned end sent to the program', () => {
  const START = Date.UTC(2026, 0, 5, 9, 2);
  it.each([
    { why: 'nothing before the start is known', start: null, end: START + 3_000_000, durations: [3000], sent: null },
    { why: 'nothing with neither the appointment nor past sessions', start: START, end: null, durations: null, sent: null },
    { why: "the appointment's end, before the durations arrive", start: START, end: START + 2_880_000, durations: null, sent: { endMs: START + 2_880_000, fromSchedule: true } },
    { why: 'the usual length without an appointment', start: START, end: null, durations: [3000, 3600, 3300], sent: { endMs: START + 55 * 60_000, fromSchedule: false } },
    { why: 'the usual length when the appointment already ended at the start', start: START, end: START - 60_000, durations: [4200], sent: { endMs: START + 70 * 60_000, fromSchedule: false } },
  ])('$why', ({ start, end, durations, sent }) => {
    const got = plannedEndArgs(start, end, durations);
    expect(got).toEqual(sent && { startedAtMs: START, ...sent });
  });
});
