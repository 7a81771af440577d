// When the main window announces the therapist's website, which action the dialog leads with, and
// the confetti that greets it.

/** A profile younger than a day is not told about its site yet. */
export const ANNOUNCE_MIN_AGE_MS = 86_400_000;

export interface AnnounceRecord {
  seenAt: string | null;
  createdAt: string | null;
}

/** Due when never seen and the profile is at least a day old; an unknown or unreadable creation time counts as old. */
export function announceDue(r: AnnounceRecord, nowMs: number): boolean {
  if (r.seenAt) return false;
  const created = r.createdAt ? Date.parse(r.createdAt) : Number.NaN;
  return Number.isNaN(created) || nowMs - created >= ANNOUNCE_MIN_AGE_MS;
}

/** The site can be shown off only with a username and while the site is switched on. */
export const siteShowable = (username: string | null | undefined, siteEnabled: boolean) => Boolean(username?.trim()) && siteEnabled;

export type PrimaryAction = 'configure' | 'addPhoto' | 'photoAdded';

export interface GiftState {
  /** The gift waits for a note because the therapist has no photo yet. */
  waiting: boolean;
  noteReady: boolean;
  photoAdded: boolean;
}

/** The dialog's leading action: completing the site, or for a gift without a photo, adding one once the note is ready. */
export function primaryAction(gift: GiftState | null): PrimaryAction {
  if (!gift) return 'configure';
  if (gift.photoAdded) return 'photoAdded';
  return gift.waiting && gift.noteReady ? 'addPhoto' : 'configure';
}

export const NOTE_POLL_MS = 4000;
export const NOTE_TOAST_MS = 12_000;
export const COPIED_MS = 1600;

// Confetti: 150 pieces thrown up from around the middle, falling under gravity for 2.4 s.
export const CONFETTI_COUNT = 150;
export const CONFETTI_MS = 2400;
const GRAVITY = 0.32;
const DRAG = 0.99;
const OPAQUE_SHARE = 0.55;

export interface Piece {
  x: number;
  y: number;
  vx: number;
  vy: number;
  size: number;
  angle: number;
  spin: number;
  color: string;
}

/** The pieces at the start; `random` gives numbers in [0, 1). */
export function throwConfetti(width: number, height: number, colors: readonly string[], random: () => number): Piece[] {
  const between = (lo: number, hi: number) => lo + (hi - lo) * random();
  return Array.from({ length: CONFETTI_COUNT }, (_, i) => ({
    x: width / 2 + between(-120, 120),
    y: height * 0.3,
    vx: between(-7.5, 7.5),
    vy: -between(4, 17),
    size: between(5, 11),
    angle: between(0, Math.PI * 2),
    spin: between(-0.15, 0.15),
    color: colors[i % Math.max(1, colors.length)] ?? '#000',
  }));
}

/** A piece `frames` frames of 1/60 s later. */
export function advance(p: Piece, frames: number): Piece {
  let { x, y, vx, vy, angle } = p;
  for (let i = 0; i < frames; i += 1) {
    x += vx;
    y += vy;
    vy += GRAVITY;
    vx *= DRAG;
    angle += p.spin;
  }
  return { ...p, x, y, vx, vy, angle };
}

/** Opacity at `elapsedMs`: full for the first 55 %, then fading to nothing at the end. */
export function confettiAlpha(elapsedMs: number): number {
  const t = elapsedMs / CONFETTI_MS;
  if (t <= OPAQUE_SHARE) return 1;
  if (t >= 1) return 0;
  return 1 - (t - OPAQUE_SHARE) / (1 - OPAQUE_SHARE);
}

/** Whole frames of 1/60 s in `elapsedMs`. */
export const framesIn = (elapsedMs: number) => Math.floor((elapsedMs * 60) / 1000);

/** The developer preview's announcement: the username it is shown for, and whether as the gift. */
export interface AnnouncePreview {
  username: string;
  gift: boolean;
}

/** A username the preview shows when the developer names none. */
export const PREVIEW_USERNAME = 'anna_weber';

/** The announcement preview asked for by the developer preview's state; null for other screens. */
export function announcePreviewFor(state: Record<string, unknown> | null | undefined): AnnouncePreview | null {
  const screen = state?.screen;
  if (screen !== 'site_announce' && screen !== 'site_gift') return null;
  const named = typeof state?.username === 'string' ? state.username.trim() : '';
  return { username: named || PREVIEW_USERNAME, gift: screen === 'site_gift' || state?.gift === true };
}
