// The assistant's readers: table compile time, parse time over the grammar cases (p50, p99, worst)
// and the worst time per adversarial line. Run with `npm run bench`.
import { it } from 'vitest';
import { compileVocabulary } from '@/features/assistant/vocabulary/compile';
import { BUILT_IN_TABLES } from '@/features/assistant/vocabulary/tables';
import { parseCommand } from '@/features/assistant/grammar/parseCommand';
import { detectMethodology } from '@/features/assistant/grammar/methodology';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { readDate, readTime } from '@/features/assistant/skills/dates';
import { scheduleCommand } from '@/features/assistant/skills/scheduleGrammar';
import { planPointGrammar } from '@/features/assistant/skills/planPointGrammar';
import { supervisionDetector } from '@/features/assistant/skills/supervisionGrammar';
import { recapRequest } from '@/features/assistant/skills/recapGrammar';
import { Vocabulary } from '@/features/assistant/vocabulary/vocabulary';
import grammar from '../tests/unit/assistant/cases/grammar.json';
import schedule from '../tests/unit/assistant/cases/schedule.json';

const NOW = new Date(2026, 2, 10, 14).getTime();
const ctx = { methodologyIn: (t: string) => detectMethodology(t, grammar.methodologies), writeOrvik: true };

/** Every reader a line meets on its way through the assistant. */
function readLine(line: string): void {
  parseCommand(line, ctx);
  const n = normaliseRequest(line);
  readDate(n, NOW);
  readTime(n);
  scheduleCommand(n, (t) => readDate(t, NOW) !== null);
  planPointGrammar(n, () => false);
  supervisionDetector(n, () => false);
  recapRequest(n);
}

function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

const ms = (x: number) => `${x.toFixed(3)} ms`;

it('compile time of the 18 tables', () => {
  const runs: number[] = [];
  for (let i = 0; i < 50; i += 1) {
    const t0 = performance.now();
    compileVocabulary(BUILT_IN_TABLES);
    runs.push(performance.now() - t0);
  }
  runs.sort((a, b) => a - b);
  const v = new Vocabulary();
  const t0 = performance.now();
  v.applyPack({ tail: BUILT_IN_TABLES.tail.join('\n') });
  const pack = performance.now() - t0;
  console.log(`[bench] table compile: median ${ms(percentile(runs, 50))}, worst ${ms(runs[runs.length - 1])} (target under 30 ms); applying a pack ${ms(pack)}`);
});

it('parse time over the grammar cases', () => {
  const lines = [...grammar.cases.map((c) => c.line), ...schedule.map((c) => c.line)];
  // Regular expressions are compiled on first use and again to machine code on later uses: the
  // first three rounds warm both up, the first line's cost is printed by itself.
  const t0 = performance.now();
  readLine(lines[0]);
  const first = performance.now() - t0;
  for (let round = 0; round < 3; round += 1) for (const l of lines) readLine(l);
  const times: number[] = [];
  const perLine: number[][] = lines.map(() => []);
  for (let round = 0; round < 20; round += 1) {
    lines.forEach((l, i) => {
      const t0 = performance.now();
      readLine(l);
      const dt = performance.now() - t0;
      times.push(dt);
      perLine[i].push(dt);
    });
  }
  times.sort((a, b) => a - b);
  // Pauses of the collector and of other work on the machine land on random lines; the median of
  // each line's runs shows the lines' own cost.
  const medians = perLine.map((ts) => [...ts].sort((a, b) => a - b)[Math.floor(ts.length / 2)]).sort((a, b) => a - b);
  console.log(
    `[bench] parse over ${lines.length} case lines x 20: p50 ${ms(percentile(times, 50))}, p99 ${ms(percentile(times, 99))}, worst ${ms(times[times.length - 1])}; ` +
      `p99 of the lines' medians ${ms(percentile(medians, 99))} (target under 2 ms); first line of a page ${ms(first)}`,
  );
});

it('adversarial lines', () => {
  const lines: Array<[string, string]> = [
    ['"пожалуйста " x 500', 'пожалуйста '.repeat(500)],
    ['"a" x 4,000', 'a'.repeat(4_000)],
    ['"Велна " x 600', 'Велна '.repeat(600)],
    ['"5.3 " x 900', '5.3 '.repeat(900)],
    ['"« " x 2,000', '« '.repeat(2_000)],
    ['"напомни в следующий раз " x 150', 'напомни в следующий раз '.repeat(150)],
    ['"супервизия кейс " x 250', 'супервизия кейс '.repeat(250)],
  ];
  let worst = 0;
  for (const [name, line] of lines) {
    let best = Infinity;
    for (let i = 0; i < 5; i += 1) {
      const t0 = performance.now();
      readLine(line);
      best = Math.min(best, performance.now() - t0);
    }
    worst = Math.max(worst, best);
    console.log(`[bench] adversarial ${name}: ${ms(best)}`);
  }
  console.log(`[bench] worst time per adversarial line: ${ms(worst)} (target under 20 ms)`);
});
