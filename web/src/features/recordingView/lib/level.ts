// The live level meter's numbers: linear level to a 0..1 reading (-44 dBFS .. -6 dBFS) and the dot columns.
export const COLUMN_STEP_PX = 6;
export const DOT_PITCH_PX = 3.4;
const DOT_RADIUS_PX = 1.3;
const RADIUS_SHRINK_PX = 0.15;
const MAX_ROWS = 4;
const FLOOR_DB = -44;
const RANGE_DB = 38;

/** A linear amplitude as the meter shows it. */
export function levelToUnit(v: number): number {
  if (!Number.isFinite(v) || v <= 0.00001) return 0;
  return Math.min(1, Math.max(0, (20 * Math.log10(v) - FLOOR_DB) / RANGE_DB));
}

/** How many values the history keeps for a canvas this wide. */
export function historyLength(widthPx: number): number {
  return Math.max(1, Math.floor(widthPx / COLUMN_STEP_PX));
}

/** Dots on each side of the middle line that the canvas height allows. */
export function meterRows(heightPx: number): number {
  return Math.min(MAX_ROWS, Math.floor(heightPx / 2 / DOT_PITCH_PX) + 1);
}

/** Dots drawn above (and below) the middle for a value. */
export function dotsFor(value: number, rows: number): number {
  return 1 + Math.round(Math.min(1, Math.max(0, value)) * (rows - 1));
}

export function dotRadius(step: number): number {
  return Math.max(0.2, DOT_RADIUS_PX - RADIUS_SHRINK_PX * step);
}

/** Older columns fade: 0.15 for the oldest to 0.85, the newest four fully drawn. */
export function columnOpacity(index: number, count: number): number {
  if (index >= count - 4) return 1;
  const span = Math.max(1, count - 5);
  return 0.15 + (0.7 * index) / span;
}

export function pushHistory(history: number[], value: number, keep: number): number[] {
  const next = history.length >= keep ? history.slice(history.length - keep + 1) : history.slice();
  next.push(value);
  return next;
}

/**
 * Collects levels as they come and asks for one redraw per animation frame, however many arrived.
 */
export class LevelFeed {
  private history: number[] = [];
  private keep = 1;
  private frame: number | null = null;

  constructor(
    private readonly draw: (history: readonly number[]) => void,
    private readonly schedule: (cb: () => void) => number = (cb) => requestAnimationFrame(cb),
    private readonly cancel: (id: number) => void = (id) => cancelAnimationFrame(id),
  ) {}

  resize(widthPx: number): void {
    this.keep = historyLength(widthPx);
    if (this.history.length > this.keep) this.history = this.history.slice(this.history.length - this.keep);
    this.request();
  }

  push(level: number): void {
    this.pushReading(levelToUnit(level));
  }

  /** A level already read as 0..1 (dictation computes its own); anything else reads as silence. */
  pushReading(unit: number): void {
    this.history = pushHistory(this.history, Number.isFinite(unit) ? Math.min(1, Math.max(0, unit)) : 0, this.keep);
    this.request();
  }

  values(): readonly number[] {
    return this.history;
  }

  request(): void {
    if (this.frame !== null) return;
    this.frame = this.schedule(() => {
      this.frame = null;
      this.draw(this.history);
    });
  }

  stop(): void {
    if (this.frame !== null) this.cancel(this.frame);
    this.frame = null;
  }
}
