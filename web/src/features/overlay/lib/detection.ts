// The meeting detection as the overlay reads it, and the numbers of its window.
export interface Detection {
  source: string;
  sourceKey: string;
  ended: boolean;
  canMute: boolean;
  askMute: boolean;
}

export function parseDetection(v: unknown): Detection | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  return {
    source: typeof o.source === 'string' ? o.source : '',
    sourceKey: typeof o.sourceKey === 'string' && o.sourceKey !== '' ? o.sourceKey : 'generic',
    ended: o.ended === true,
    canMute: o.canMute === true,
    askMute: o.askMute === true,
  };
}

export type OverlayQuestion = 'mute' | 'ended' | null;

/** The follow-up question of the detection, the "ended" one first. */
export function questionOf(d: Detection | null): OverlayQuestion {
  if (!d) return null;
  if (d.ended) return 'ended';
  if (d.askMute && d.source !== '') return 'mute';
  return null;
}

export const PILL_WIDTH = 232;
const PADDING = 24;

/** The window around the pill's content: never narrower than the pill. */
export function overlayWindowSize(content: { width: number; height: number }): { width: number; height: number } {
  return { width: Math.max(PILL_WIDTH, Math.ceil(content.width) + PADDING), height: Math.ceil(content.height) + PADDING };
}

/** Where the next overlay goes: the right-anchored 232-wide box of this window, in logical pixels. */
export function savedPosition(outer: { x: number; y: number }, innerWidth: number, scale: number): { x: number; y: number } {
  return { x: outer.x / scale + innerWidth / scale - PILL_WIDTH, y: outer.y / scale };
}

export const NUDGE_EVERY_MS = 8_000;
export const NUDGES_BEFORE_DISMISS = 4;
export const DISMISS_AFTER_LAST_NUDGE_MS = 800;
export const LEAVE_MS = 200;
export const POSITION_SAVE_DELAY_MS = 120;
