// The character's geometry (a 56-unit square, two eye strokes) and how its mood is chosen.
export type Mood = 'calm' | 'attention' | 'interest' | 'focus' | 'joy' | 'embarrassed' | 'angry' | 'worried' | 'notice' | 'tired' | 'sleep';
export type EyeGlyph = 'check' | 'cross' | 'pause' | 'spark' | 'chevDown' | 'chevUp';
export type BodyGlyph = 'send' | 'stop';

/** One eye: centre, width, height and tilt in degrees. */
export interface Eye {
  x: number;
  y: number;
  w: number;
  h: number;
  tilt: number;
}

const eye = (x: number, y: number, w: number, h: number, tilt: number): Eye => ({ x, y, w, h, tilt });

export const MOODS: Readonly<Record<Mood, readonly [Eye, Eye]>> = {
  calm: [eye(21, 26, 6, 11.5, 0), eye(35, 26, 6, 11.5, 0)],
  attention: [eye(21, 24, 6.4, 12.4, -3), eye(35, 23.5, 6.4, 12.4, -3)],
  interest: [eye(22, 26.5, 6.8, 12.8, -12), eye(36, 24, 5.6, 10.6, -16)],
  focus: [eye(21, 27, 7, 5.2, 0), eye(35, 27, 7, 5.2, 0)],
  joy: [eye(21, 25, 7.8, 4.8, 10), eye(35, 25, 7.8, 4.8, -10)],
  embarrassed: [eye(16, 32, 4.8, 8.4, -5), eye(28, 31, 4.8, 8.4, -8)],
  angry: [eye(20.5, 25, 9.6, 4.2, 28), eye(35.5, 25, 9.6, 4.2, -28)],
  worried: [eye(21, 27.5, 5.8, 9.4, 14), eye(35, 27.5, 5.8, 9.4, -14)],
  notice: [eye(16.5, 25, 5.4, 7.8, -14), eye(27.5, 23.5, 7.6, 7.6, 0)],
  tired: [eye(21, 30, 6.6, 3.8, 0), eye(35, 30, 6.6, 3.8, 0)],
  sleep: [eye(21, 30, 7, 2.4, 0), eye(35, 30, 7, 2.4, 0)],
};

export const MOOD_NAMES = Object.keys(MOODS) as Mood[];

/** A straight stroke: from (x1, y1) to (x2, y2), this thick. */
export interface Stroke {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  width: number;
}

const s = (x1: number, y1: number, x2: number, y2: number, width: number): Stroke => ({ x1, y1, x2, y2, width });

export const EYE_GLYPHS: Readonly<Record<EyeGlyph, readonly [Stroke, Stroke]>> = {
  check: [s(18.5, 28.5, 25, 35, 4.2), s(37.5, 22.5, 25, 35, 4.2)],
  cross: [s(21, 21, 35, 35, 4.2), s(35, 21, 21, 35, 4.2)],
  pause: [s(23, 21, 23, 35, 5.4), s(33, 21, 33, 35, 5.4)],
  spark: [s(28, 19, 28, 37, 1), s(19, 28, 37, 28, 1)],
  chevDown: [s(19.5, 23.5, 28, 32, 4.4), s(36.5, 23.5, 28, 32, 4.4)],
  chevUp: [s(19.5, 32.5, 28, 24, 4.4), s(36.5, 32.5, 28, 24, 4.4)],
};

/** An eye as a round-capped stroke: as thick as its smaller side, laid along the longer one. */
export function eyeStroke(e: Eye): Stroke {
  const width = Math.min(e.w, e.h);
  const half = (Math.max(e.w, e.h) - width) / 2;
  const rad = (e.tilt * Math.PI) / 180;
  // Along the height when it is the longer side, else along the width; both turned by the tilt.
  const [ux, uy] = e.h >= e.w ? [Math.sin(rad), Math.cos(rad)] : [Math.cos(rad), Math.sin(rad)];
  return s(e.x - ux * half, e.y - uy * half, e.x + ux * half, e.y + uy * half, width);
}

/** Between two eye sets; t runs from 0 to 1. */
export function blendEyes(a: readonly [Eye, Eye], b: readonly [Eye, Eye], t: number): [Eye, Eye] {
  const mix = (p: Eye, q: Eye): Eye => ({
    x: p.x + (q.x - p.x) * t,
    y: p.y + (q.y - p.y) * t,
    w: p.w + (q.w - p.w) * t,
    h: p.h + (q.h - p.h) * t,
    tilt: p.tilt + (q.tilt - p.tilt) * t,
  });
  return [mix(a[0], b[0]), mix(a[1], b[1])];
}

export const easeOutCubic = (t: number): number => 1 - (1 - Math.min(1, Math.max(0, t))) ** 3;

export const MOOD_CHANGE_MS = 320;
export const BLINK_EVERY_MS = 6_500;
export const BLINK_MS = 325;
export const BLINKING: ReadonlySet<Mood> = new Set<Mood>(['calm', 'attention', 'interest', 'embarrassed', 'worried']);
export const IDLE_TIRED_MS = 600_000;
export const IDLE_CHECK_MS = 30_000;
export const TRACK_MAX = 2.2;
export const TRACK_FULL_PX = 220;

/** How far the eyes look toward a pointer (dx, dy) px away from the character's centre. */
export function pointerOffset(dx: number, dy: number): { x: number; y: number } {
  const d = Math.hypot(dx, dy);
  if (d === 0) return { x: 0, y: 0 };
  const reach = (TRACK_MAX * Math.min(d, TRACK_FULL_PX)) / TRACK_FULL_PX;
  return { x: (dx / d) * reach, y: (dy / d) * reach };
}

export type DictationState = 'idle' | 'listening' | 'transcribing' | 'silence_error' | 'error' | 'answer_failed';

export interface MoodInputs {
  online: boolean;
  answering: boolean;
  draft: string;
  flash: Mood | null;
  open: boolean;
  inputFocused: boolean;
  noticeWaits: boolean;
  hover: boolean;
  dictation: DictationState;
  /** A toast's own mood, lent when nothing else is going on. */
  toast: Mood | null;
}

/** The first matching rule; dictation comes first, a toast only fills an otherwise calm face. */
export function moodFor(i: MoodInputs): Mood {
  if (i.dictation === 'listening') return 'attention';
  if (i.dictation === 'transcribing') return 'focus';
  if (!i.open && i.dictation === 'silence_error') return 'embarrassed';
  if (!i.open && (i.dictation === 'error' || i.dictation === 'answer_failed')) return 'worried';
  if (!i.online) return 'worried';
  if (i.answering) return 'focus';
  if (i.draft.length > 0) return 'calm';
  if (i.flash) return i.flash;
  if (i.open || i.inputFocused) return 'attention';
  if (i.noticeWaits) return 'notice';
  if (i.hover) return 'interest';
  return i.toast ?? 'calm';
}

/** The button's body glyph: stop while an answer runs, send while there is a draft. */
export function bodyGlyph(answering: boolean, draft: string): BodyGlyph | null {
  if (answering) return 'stop';
  return draft.trim() ? 'send' : null;
}

/** A chevron on hover: down to collapse an open dialog, up to open it from the input. */
export function hoverGlyph(hover: boolean, open: boolean, inputShown: boolean): EyeGlyph | null {
  if (!hover) return null;
  if (open) return 'chevDown';
  return inputShown ? 'chevUp' : null;
}
