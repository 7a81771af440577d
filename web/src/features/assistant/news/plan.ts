// The news effect's choice on each tick: what to say now, if anything, and when to look again.
import type { TourPick } from './tour';

export const FAST_TICK_MS = 2_000;
export const SLOW_TICK_MS = 15_000;
export const FAST_PHASE_MS = 22_000;
export const QUIET_AFTER_LAUNCH_MS = 20_000;
/** A toast seen this long and left without an answer counts as ignored (and snoozed). */
export const SEEN_MS = 3_000;

export interface NewsWorld {
  now: number;
  launchedAt: number;
  announced: boolean;
  /** An update is downloaded and waits to be installed. */
  updateReady: string | null;
  updateShownFor: string | null;
  recording: boolean;
  uploading: boolean;
  suggestionsOn: boolean;
  firstNote: boolean;
  nudgeUp: boolean;
  stripEmpty: boolean;
  assistantIdle: boolean;
  /** The running version when its notes were not offered yet. */
  updatedTo: string | null;
  autostartTip: { desktop: boolean; callCaught: boolean; detectionOn: boolean; startAtLogin: boolean; dismissed: boolean };
}

export type NewsStep =
  | { kind: 'update'; version: string }
  | { kind: 'updated'; version: string }
  | { kind: 'autostart' }
  | { kind: 'tour'; pick: NonNullable<TourPick> }
  | null;

/** Whether the general conditions for news to speak hold now. */
export function newsMaySpeak(w: NewsWorld): boolean {
  return (
    !w.announced &&
    w.suggestionsOn &&
    w.firstNote &&
    !w.recording &&
    !w.uploading &&
    !w.nudgeUp &&
    w.stripEmpty &&
    w.assistantIdle &&
    w.now - w.launchedAt >= QUIET_AFTER_LAUNCH_MS
  );
}

/** The first thing that applies, in order: a ready update, the notes of this version, the login tip, the tour. */
export function newsStep(w: NewsWorld, tour: () => TourPick): NewsStep {
  if (w.updateReady && w.updateShownFor !== w.updateReady && !w.recording && !w.uploading) return { kind: 'update', version: w.updateReady };
  if (!newsMaySpeak(w)) return null;
  if (w.updatedTo) return { kind: 'updated', version: w.updatedTo };
  const a = w.autostartTip;
  if (a.desktop && a.callCaught && a.detectionOn && !a.startAtLogin && !a.dismissed) return { kind: 'autostart' };
  const pick = tour();
  return pick ? { kind: 'tour', pick } : null;
}

/** The next tick's delay, or null when the effect is done for this launch. */
export function nextTick(w: Pick<NewsWorld, 'now' | 'launchedAt' | 'announced' | 'updateReady' | 'updateShownFor'>, showing: boolean): number | null {
  const updatePending = !!w.updateReady && w.updateShownFor !== w.updateReady;
  if (w.announced && !updatePending && !showing) return null;
  return showing || w.now - w.launchedAt < FAST_PHASE_MS ? FAST_TICK_MS : SLOW_TICK_MS;
}

/** How a news toast that left without an answer is reported to the budget. */
export function leftReaction(visibleMs: number): 'ignored' | 'unseen' {
  return visibleMs >= SEEN_MS ? 'ignored' : 'unseen';
}
