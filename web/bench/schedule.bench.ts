// The schedule page's two hot paths: expanding 300 series (mixed rules, splits and overrides) over
// the page's window, and laying out a week of 60 items. Targets: under 20 ms and under 2 ms. Run
// with `npm run bench`.
import { it } from 'vitest';
import { addDays } from '@/features/schedule/lib/dates';
import { byDate, pageOccurrences } from '@/features/schedule/lib/pageItems';
import { hourRange, layoutColumns } from '@/features/schedule/lib/weekLayout';
import type { RepeatRule, ScheduleData, Series } from '@/features/schedule/lib/types';

const TODAY = '2026-03-04';

function data(): ScheduleData {
  const rules: Array<RepeatRule | null> = [
    null,
    { kind: 'weekly', every: 1, unit: 'week', weekdays: [], end: 'never', untilDateKey: null },
    { kind: 'biweekly', every: 1, unit: 'week', weekdays: [], end: 'after', count: 20, untilDateKey: null },
    { kind: 'monthly', every: 1, unit: 'week', weekdays: [], end: 'on', untilDateKey: '2026-12-31' },
    { kind: 'custom', every: 1, unit: 'week', weekdays: [0, 3], end: 'never', untilDateKey: null },
    { kind: 'custom', every: 3, unit: 'day', weekdays: [], end: 'never', untilDateKey: null },
  ];
  const out: ScheduleData = { appointments: [], seriesSplits: {}, instanceOverrides: {}, instanceHidden: [], hiddenSeriesIds: [] };
  for (let i = 0; i < 300; i += 1) {
    const s: Series = {
      id: `s${i}`,
      kind: i % 17 === 0 ? 'block' : 'appointment',
      clientId: `c${i % 40}`,
      clientName: `Client ${i % 40}`,
      dateKey: addDays(TODAY, -120 + (i % 90)),
      startMin: 480 + (i % 20) * 30,
      durationMin: 50,
      status: 'confirmed',
      mode: 'online',
      location: null,
      videoLink: null,
      price: 80,
      recurrence: rules[i % rules.length],
      timeZone: 'UTC',
      sessionId: null,
      createdAtMs: 0,
    };
    out.appointments.push(s);
    if (s.recurrence && i % 5 === 0) out.seriesSplits[s.id] = [{ id: `sp${i}`, fromDateKey: addDays(TODAY, i % 60), patch: { startMin: 600 } }];
    if (s.recurrence && i % 3 === 0) {
      out.instanceOverrides[`${s.id}@${addDays(s.dateKey, 7)}`] = { startMin: 700 };
      out.instanceHidden.push(`${s.id}@${addDays(s.dateKey, 14)}`);
    }
  }
  return out;
}

function timed(label: string, runs: number, target: number, f: () => void): void {
  for (let i = 0; i < 3; i += 1) f();
  const times: number[] = [];
  const cpu = process.cpuUsage();
  for (let i = 0; i < runs; i += 1) {
    const t = performance.now();
    f();
    times.push(performance.now() - t);
  }
  const used = process.cpuUsage(cpu);
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  // CPU time per run says more than wall time on a machine shared with other work.
  const cpuMs = (used.user + used.system) / 1000 / runs;
  console.log(`${label}: median ${median.toFixed(3)} ms, worst ${times[times.length - 1].toFixed(3)} ms, cpu ${cpuMs.toFixed(3)} ms per run (target under ${target} ms)`);
}

it('expanding 300 series over the page window (today −90 to +180 days)', () => {
  const d = data();
  let n = 0;
  timed('expand 300 series', 30, 20, () => {
    n = byDate(pageOccurrences(d, [], TODAY, new Set())).size;
  });
  console.log(`  days with items: ${n}`);
});

it('laying out a week of 60 items', () => {
  const week = Array.from({ length: 7 }, (_, day) =>
    Array.from({ length: day < 4 ? 9 : 8 }, (_, i) => ({ id: `${day}-${i}`, startMin: 480 + ((i * 47 + day * 13) % 600), durationMin: 30 + ((i * 17) % 90) })),
  );
  const items = week.flat().slice(0, 60);
  timed('layout a week of 60 items', 200, 2, () => {
    hourRange([{ startHour: 9, endHour: 18 }], items);
    for (const day of week) layoutColumns(day);
  });
});
