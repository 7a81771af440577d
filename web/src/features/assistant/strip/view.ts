// What the dock's strip line shows of a queued toast, and whether the assistant's own notice wins.
import type { Mood } from '../dock/character';
import type { EyeGlyph } from '../dock/character';
import type { Body, Entry, ToastKind, ToastView } from './queue';

export type Tint = 'critical' | 'warning' | 'positive' | 'primary' | 'neutral';
export type NoticeKind = 'offline' | 'inline' | 'ready' | 'nudge' | 'afterNote';

export const BODY_COLOURS: Readonly<Record<Exclude<Body, null>, string>> = { red: '#C5402F', orange: '#D9772B', green: '#238255' };

const NOTICE_RANK: Readonly<Record<NoticeKind, number>> = { offline: 1, inline: 6, ready: 6, nudge: 7, afterNote: 7 };

const KIND_MOOD: Readonly<Record<ToastKind, Mood>> = {
  ok: 'joy',
  pos: 'joy',
  info: 'attention',
  undo: 'notice',
  load: 'focus',
  warn: 'notice',
  err: 'embarrassed',
  pause: 'tired',
  news: 'interest',
};

/** The mood a toast lends the character. */
export function toastMood(e: Entry): Mood {
  const news = e.toast.news ? e.toast.newsKind ?? 'feature' : null;
  if (news === 'updated') return 'joy';
  if (news === 'update') return 'attention';
  return KIND_MOOD[e.view.kind];
}

/** The strip's tint: from the colour, primary for news without one (ask news stay neutral). */
export function toastTint(e: Entry): Tint {
  const c = e.toast.color;
  if (c === 'critical' || c === 'warning' || c === 'positive') return c;
  if (e.toast.news) return e.toast.newsKind === 'ask' ? 'neutral' : 'primary';
  return 'neutral';
}

/** The title shown: a merged entry's count as ×n. */
export function stripTitle(e: Entry): string {
  return e.count > 1 ? `${e.view.title} ×${e.count}` : e.view.title;
}

/** The notice wins when its rank is lower than the toast's priority, and always without a toast. */
export function noticeWins(notice: NoticeKind | null, toast: Pick<ToastView, 'priority'> | null): boolean {
  if (!notice) return false;
  if (!toast) return true;
  return NOTICE_RANK[notice] < toast.priority;
}

export const GLYPH_MS: Readonly<Partial<Record<EyeGlyph, number>>> = { check: 1_700, cross: 1_100, spark: 1_600 };

/** The eye glyph a toast shows, only for a while after it was first shown (pause for good). */
export function toastGlyph(e: Entry, t: number): EyeGlyph | null {
  const given = e.toast.glyph as EyeGlyph | undefined;
  const news = e.toast.news ? (e.toast.newsKind ?? 'feature') : null;
  let g: EyeGlyph | null = given ?? null;
  if (!g) {
    if (e.view.kind === 'ok') g = 'check';
    else if (e.view.kind === 'pause') g = 'pause';
    else if (e.view.kind === 'undo' && e.view.destructive) g = 'cross';
    else if (news === 'updated') g = 'check';
    else if (news === 'feature') g = 'spark';
  }
  if (!g || g === 'pause') return g;
  const lasts = GLYPH_MS[g];
  return lasts === undefined || t - e.shownAt < lasts ? g : null;
}
