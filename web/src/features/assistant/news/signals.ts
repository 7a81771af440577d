// What the news waits for, recorded where it happens: the user's first note, the first call the
// program caught, and whether a recording runs (from the capture helper's lines).
import { readLocal, writeLocal } from '@/lib/storage';
import { CALL_CAUGHT_KEY, FIRST_NOTE_KEY } from './memory';

type Store = Pick<Storage, 'getItem' | 'setItem'>;

export function hasFirstNote(s: Pick<Storage, 'getItem'>): boolean {
  return s.getItem(FIRST_NOTE_KEY) === '1';
}

export function recordFirstNote(s: Store): void {
  if (!hasFirstNote(s)) s.setItem(FIRST_NOTE_KEY, '1');
}

/** The time the first call was caught, or null. */
export function callCaughtAt(s: Pick<Storage, 'getItem'>): number | null {
  const raw = s.getItem(CALL_CAUGHT_KEY);
  if (raw === null || !/^\d+$/.test(raw)) return null;
  const n = Number(raw);
  return Number.isSafeInteger(n) ? n : null;
}

/** A meeting-detection event for a call under way keeps the time of the first one. */
export function recordCallCaught(s: Store, payload: unknown, now: number): void {
  if (typeof payload !== 'object' || payload === null || (payload as { ended?: unknown }).ended === true) return;
  if (callCaughtAt(s) === null) s.setItem(CALL_CAUGHT_KEY, String(now));
}

/** The effect of one capture line on "a recording runs": true, false, or null to leave it. */
export function recordingFromLine(line: unknown): boolean | null {
  if (typeof line !== 'string') return null;
  const l = line.trim();
  if (/^STATUS (recording|starting|paused|resumed)(\s|$)/.test(l)) return true;
  if (/^STATUS (processing|stopped|failed|idle|ready)(\s|$)/.test(l) || /^(TERMINATED|ERROR)(\s|$)/.test(l)) return false;
  return null;
}

/** The page's local storage behind the guarded helpers (a refused storage reads as empty). */
export const pageStorage: Store = { getItem: readLocal, setItem: (k, v) => void writeLocal(k, v) };
