// The insights view's aggregation: 2,500 sessions over a year, the three periods with their
// previous periods and per-client figures. Target: under 50 ms. The anchor is one pass summing the
// same rows' durations and turns, measured in the same run, so the figure reads against this
// machine's speed. Run with `npm run bench`.
import { it } from 'vitest';
import { insightsFor, previewSessions } from '@/features/insights';
import type { SessionStat } from '@/features/insights';

const NOW = new Date(2026, 5, 30, 12);

function rows(): SessionStat[] {
  const clients = Array.from({ length: 18 }, (_, i) => `client-${i}`);
  const base = previewSessions(clients, 'full', NOW);
  const out: SessionStat[] = [];
  for (let i = 0; out.length < 2500; i += 1) {
    const s = base[i % base.length];
    out.push({ ...s, id: `${s.id}-${Math.floor(i / base.length)}`, clientId: clients[(i * 7) % clients.length] });
  }
  return out;
}

function timed(label: string, runs: number, f: () => void): number {
  for (let i = 0; i < 3; i += 1) f();
  const times: number[] = [];
  for (let i = 0; i < runs; i += 1) {
    const t = performance.now();
    f();
    times.push(performance.now() - t);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`${label}: median ${median.toFixed(3)} ms, worst ${times[times.length - 1].toFixed(3)} ms`);
  return median;
}

it('aggregating 2,500 sessions for three periods and per client', () => {
  const data = rows();
  let sink = 0;
  const anchor = timed('anchor: one summing pass', 50, () => {
    for (const s of data) {
      sink += s.durationSeconds;
      for (const v of Object.values(s.stats?.dc ?? {})) sink += v ?? 0;
    }
  });
  const main = timed('insights of 2,500 sessions (target under 50 ms)', 30, () => {
    const all = insightsFor(data, '2026-06-30');
    sink += all['6m'].dialogueByClient.length + all['1m'].transitionsByClient.length;
  });
  console.log(`  ratio to anchor: ${(main / anchor).toFixed(1)}×, clients compared: ${sink > 0 ? 'yes' : 'no'}`);
});
