// Named timing marks; three measures are reported to analytics. Also the render counter
// and the example client's localised name.
import { track } from '@/analytics';
import { readLocal } from './storage';
import { isRussianLike } from '@/i18n';

const REPORTED = new Set(['session-open', 'session-fetch:wave1', 'session-fetch:summary-layout']);
const MARK_LIMIT = 20_000;

let printing: boolean | null = null;
function printingOn(): boolean {
  if (printing === null) printing = readLocal('vantor-perf-log') === '1';
  return printing;
}

function timeline(): Performance | null {
  return typeof performance !== 'undefined' && typeof performance.mark === 'function' ? performance : null;
}

export function mark(name: string): void {
  try {
    timeline()?.mark(name);
  } catch {
    /* ignored */
  }
}

export function now(): number {
  return timeline()?.now() ?? 0;
}

function report(name: string, duration: number, warm?: boolean): void {
  if (printingOn()) {
    console.log(`[perf] ${name}: ${duration.toFixed(1)}ms`);
  } else {
    try {
      timeline()?.clearMeasures(name);
    } catch {
      /* ignored */
    }
  }
  if (warm !== undefined && REPORTED.has(name)) {
    track('perf_measure', { name, duration_ms: Math.round(duration), warm });
  }
}

export function measureFromMark(name: string, startMark: string, warm?: boolean): void {
  const t = timeline();
  if (!t) return;
  try {
    const m = t.measure(name, startMark);
    const duration = m && typeof m.duration === 'number' ? m.duration : 0;
    report(name, duration, warm);
    if (!printingOn()) t.clearMarks(startMark);
  } catch {
    /* a missing start mark is not an error worth reporting */
  }
}

export function measureFromTime(name: string, start: number, warm?: boolean): void {
  const t = timeline();
  if (!t) return;
  report(name, t.now() - start, warm);
}

interface PerfGlobal {
  counts: Record<string, number>;
  dump: () => Record<string, number>;
  reset: () => void;
}

declare global {
  interface Window {
    __vantorPerf?: PerfGlobal;
  }
}

let counted = 0;

function perfGlobal(): PerfGlobal {
  const g = globalThis as unknown as { __vantorPerf?: PerfGlobal };
  if (!g.__vantorPerf) {
    const counts: Record<string, number> = {};
    g.__vantorPerf = {
      counts,
      dump: () => ({ ...counts }),
      reset: () => {
        for (const k of Object.keys(counts)) delete counts[k];
      },
    };
  }
  return g.__vantorPerf;
}

export function renderCounterEnabled(): boolean {
  return process.env.NEXT_PUBLIC_VANTOR_PERF_DISPLAY === '1';
}

export function countRender(name: string, enabled = renderCounterEnabled()): void {
  if (!enabled) return;
  const g = perfGlobal();
  g.counts[name] = (g.counts[name] ?? 0) + 1;
  counted += 1;
  if (counted <= MARK_LIMIT) mark(`vantor:${name}`);
}

export function resetTimingForTests(): void {
  printing = null;
  counted = 0;
}

export const isRussianLikeLocale = isRussianLike;

const EXAMPLE_NAMES = new Set(['Велна (пример)', 'Velna (example)', 'Velna (ejemplo)', 'Velna (exemplo)']);

export function exampleDisplayName(name: string, russianLike: boolean): string {
  return russianLike && EXAMPLE_NAMES.has(name) ? 'Велна' : name;
}
