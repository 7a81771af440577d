// When the user clicked stop, per family, so the main window can tell how long finalizing took.
import { emit, isDesktop } from '@/desktop';
import { isFamily } from './family';
import { latestRecordingDraft, listDraftViews } from './drafts';

export const STOP_CLICK_MAX_AGE_MS = 600_000;
export const STOP_CLICKED_EVENT = 'vantor-recording-stop-clicked';

export class StopClicks {
  private stamps = new Map<string, number>();
  constructor(private now: () => number = () => Date.now()) {}

  store(family: string | null, clickedAtMs: number): void {
    if (!family) return;
    if (this.now() - clickedAtMs > STOP_CLICK_MAX_AGE_MS) return;
    const prev = this.stamps.get(family);
    if (prev !== undefined && prev > clickedAtMs) return;
    this.stamps.set(family, clickedAtMs);
  }

  /** A stamp from another window's event. */
  note(payload: unknown): void {
    if (!payload || typeof payload !== 'object') return;
    const p = payload as { family?: unknown; clickedAtMs?: unknown };
    if (typeof p.clickedAtMs !== 'number' || !Number.isFinite(p.clickedAtMs)) return;
    if (p.family !== null && !isFamily(p.family)) return;
    this.store(p.family as string | null, p.clickedAtMs);
  }

  take(family: string): number | null {
    const at = this.stamps.get(family);
    if (at === undefined) return null;
    this.stamps.delete(family);
    return this.now() - at > STOP_CLICK_MAX_AGE_MS ? null : at;
  }

  drop(family: string): void {
    this.stamps.delete(family);
  }

  async record(): Promise<{ family: string | null; clickedAtMs: number }> {
    const clickedAtMs = this.now();
    const family = isDesktop() ? (latestRecordingDraft(await listDraftViews())?.family ?? null) : null;
    this.store(family, clickedAtMs);
    if (isDesktop()) void emit(STOP_CLICKED_EVENT, { family, clickedAtMs });
    return { family, clickedAtMs };
  }
}

export const stopClicks = new StopClicks();
