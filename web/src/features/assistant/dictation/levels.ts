// The microphone level while dictating, for the dock's live wave: readings 0..1 pass only while the
// gate says the dictation is listening, so the wave stands still once transcribing begins.
export type LevelListener = (unit: number) => void;

export class DictationLevels {
  private readonly listeners = new Set<LevelListener>();

  constructor(private readonly open: () => boolean) {}

  emit(v: unknown): void {
    if (typeof v !== 'number' || !Number.isFinite(v) || !this.open()) return;
    const unit = Math.min(1, Math.max(0, v));
    for (const l of [...this.listeners]) l(unit);
  }

  /** Stable for the object's life, so a view may keep it as its source. */
  readonly subscribe = (l: LevelListener): (() => void) => {
    this.listeners.add(l);
    return () => void this.listeners.delete(l);
  };
}
