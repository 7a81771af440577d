// The live recording clock: one store per page, shared by its subscribers, published only when the
// whole seconds or the paused state change.
import { invokeOr, isDesktopShell, listen } from '@/desktop';
import { perfFlag, subscribePerfFlags } from '@/desktop/perfFlags';
import { captureLineText, parseCaptureLine } from './captureLine';
import { latestRecordingDraft, listDraftViews } from './drafts';

export interface ClockState {
  startedAtMs: number;
  pausedAtMs: number | null;
  pausedTotalMs: number;
  paused: boolean;
}
export interface ClockSnapshot {
  elapsedSeconds: number;
  paused: boolean;
}

export const NO_CLOCK: ClockState = { startedAtMs: 0, pausedAtMs: null, pausedTotalMs: 0, paused: false };

export function elapsedSeconds(c: ClockState, now: number): number {
  if (c.startedAtMs <= 0) return 0;
  const pausedNow = c.paused && c.pausedAtMs !== null ? now - c.pausedAtMs : 0;
  return Math.max(0, Math.floor((now - c.startedAtMs - c.pausedTotalMs - pausedNow) / 1000));
}

/** The clock after one capture line; lines that do not concern it leave it as it is. */
export function applyCaptureLine(c: ClockState, line: string, now: number): ClockState {
  const p = parseCaptureLine(line);
  if (p.kind === 'recording') return { startedAtMs: p.startedAtMs ?? now, pausedAtMs: null, pausedTotalMs: 0, paused: false };
  if (p.kind === 'paused') return c.paused ? c : { ...c, paused: true, pausedAtMs: now };
  if (p.kind === 'resumed') {
    if (!c.paused) return c;
    const span = c.pausedAtMs === null ? 0 : Math.max(0, now - c.pausedAtMs);
    return { ...c, paused: false, pausedAtMs: null, pausedTotalMs: c.pausedTotalMs + span };
  }
  return c;
}

/** The program's `recording_clock` answer as a clock, or null when it names no running recording. */
export function clockFromAnswer(v: unknown): ClockState | null {
  if (!v || typeof v !== 'object') return null;
  const a = v as Record<string, unknown>;
  if (typeof a.startedAtMs !== 'number' || !(a.startedAtMs > 0)) return null;
  const paused = a.paused === true;
  return {
    startedAtMs: a.startedAtMs,
    paused,
    pausedAtMs: paused && typeof a.pausedAtMs === 'number' ? a.pausedAtMs : null,
    pausedTotalMs: typeof a.pausedTotalMs === 'number' && Number.isFinite(a.pausedTotalMs) ? a.pausedTotalMs : 0,
  };
}

export function formatDuration(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const r = s % 60;
  const two = (n: number) => String(n).padStart(2, '0');
  return h > 0 ? `${h}:${two(m)}:${two(r)}` : `${two(m)}:${two(r)}`;
}

type Sub = (s: ClockSnapshot) => void;

export class RecordingClockStore {
  private subs = new Set<Sub>();
  private clock: ClockState = NO_CLOCK;
  private last: ClockSnapshot = { elapsedSeconds: 0, paused: false };
  private generation = 0;
  private ticker: ReturnType<typeof setInterval> | null = null;
  private stopListening: (() => void) | null = null;
  private stopVisibility: (() => void) | null = null;

  constructor(private now: () => number = () => Date.now()) {}

  snapshot(): ClockSnapshot {
    return this.last;
  }

  subscribe(cb: Sub): () => void {
    this.subs.add(cb);
    if (this.subs.size === 1) this.startUp();
    return () => {
      if (!this.subs.delete(cb)) return;
      if (this.subs.size === 0) this.shutDown();
    };
  }

  /** Feeds one capture line (also used by the listener). */
  onLine(line: string): void {
    this.clock = applyCaptureLine(this.clock, line, this.now());
    this.publish();
  }

  private idle(): boolean {
    return perfFlag('vantor-perf-idle-surfaces') && typeof document !== 'undefined' && document.hidden;
  }

  private evaluateTicker = () => {
    if (this.idle()) {
      if (this.ticker) clearInterval(this.ticker);
      this.ticker = null;
      return;
    }
    if (!this.ticker) this.ticker = setInterval(() => this.publish(), 1000);
    this.publish();
  };

  private startUp(): void {
    const gen = ++this.generation;
    this.evaluateTicker();
    const unPerf = subscribePerfFlags(this.evaluateTicker);
    const onVis = () => this.evaluateTicker();
    if (typeof document !== 'undefined') document.addEventListener('visibilitychange', onVis);
    this.stopVisibility = () => {
      unPerf();
      if (typeof document !== 'undefined') document.removeEventListener('visibilitychange', onVis);
    };
    if (!isDesktopShell()) return;
    this.stopListening = listen<unknown>('vantor-capture-event', (payload) => {
      const line = captureLineText(payload);
      if (line !== null && gen === this.generation) this.onLine(line);
    });
    void this.load(gen);
  }

  private async load(gen: number): Promise<void> {
    const fromProgram = clockFromAnswer(await invokeOr<unknown>('recording_clock', undefined, null));
    if (gen !== this.generation) return;
    if (fromProgram) {
      this.clock = fromProgram;
    } else {
      const draft = latestRecordingDraft(await listDraftViews());
      if (gen !== this.generation) return;
      if (draft) this.clock = { startedAtMs: draft.created_at_ms, paused: false, pausedAtMs: null, pausedTotalMs: 0 };
    }
    this.publish();
  }

  private shutDown(): void {
    this.generation++;
    if (this.ticker) clearInterval(this.ticker);
    this.ticker = null;
    this.stopListening?.();
    this.stopListening = null;
    this.stopVisibility?.();
    this.stopVisibility = null;
  }

  private publish(): void {
    const next = { elapsedSeconds: elapsedSeconds(this.clock, this.now()), paused: this.clock.paused };
    if (next.elapsedSeconds === this.last.elapsedSeconds && next.paused === this.last.paused) return;
    this.last = next;
    for (const cb of Array.from(this.subs)) cb(next);
  }
}
