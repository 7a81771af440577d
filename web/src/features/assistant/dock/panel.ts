// The dialog's stored layout and height, and the dock's texts chosen by first match.
import { SIDEBAR } from '@/features/frame';
import type { Scope } from '../commands/types';

export type PanelMode = 'pinned' | 'float';
export interface PanelLayout {
  mode: PanelMode;
  open: boolean;
}

export const PANEL_KEY = 'vantor.vaxo.panel';
export const HEIGHT_KEY = 'vantor.vaxo.dialogHeight';
export const WIDE_PX = 1_200;
export const PINNED_WIDTH = 388;
/** Below this the pages switch to their compact layouts (the schedule's week drops to one day). */
export const PAGE_FULL_WIDTH = 640;
export const HEIGHT_MIN = 0.25;
export const HEIGHT_MAX = 1;
export const HEIGHT_DEFAULT = 0.5;

/**
 * The stored layout, or the one that fits the viewport when nothing valid is stored. The panel starts
 * open only where it fits beside the page and a sidebar of the usual width without squeezing the page
 * below its full layout; opened in a narrower window it covers the page.
 */
export function readPanel(stored: string | null, viewportWidth: number): PanelLayout {
  const wide = viewportWidth >= WIDE_PX;
  const fits = squeezes(viewportWidth - SIDEBAR.defaultWidth, false);
  const fallback: PanelLayout = { mode: wide ? 'pinned' : 'float', open: wide && fits };
  if (!stored) return fallback;
  try {
    const v = JSON.parse(stored) as Partial<PanelLayout> | null;
    if (!v || (v.mode !== 'pinned' && v.mode !== 'float')) return fallback;
    return { mode: v.mode, open: typeof v.open === 'boolean' ? v.open : fallback.open };
  } catch {
    return fallback;
  }
}

export function clampHeight(f: number): number {
  if (!Number.isFinite(f)) return HEIGHT_DEFAULT;
  return Math.min(HEIGHT_MAX, Math.max(HEIGHT_MIN, f));
}

export function readHeight(stored: string | null): number {
  if (stored === null) return HEIGHT_DEFAULT;
  const n = Number(stored);
  return stored.trim() && Number.isFinite(n) ? clampHeight(n) : HEIGHT_DEFAULT;
}

/**
 * Whether a pinned panel squeezes the page instead of covering it: only when the page keeps its full
 * layout beside the panel. `pageWidth` is the page's width as measured now, with the panel already
 * beside it when `squeezedNow`, so the answer stays the same once it is applied.
 */
export function squeezes(pageWidth: number, squeezedNow: boolean): boolean {
  const whole = pageWidth + (squeezedNow ? PINNED_WIDTH : 0);
  return whole - PINNED_WIDTH >= PAGE_FULL_WIDTH;
}

export interface PlaceholderStrings {
  whatsNew: (version: string) => string;
  unavailable: string;
  presetTopic: string;
  fragment: string;
  followUp: string;
  practice: string;
  session: string;
  client: (firstName: string) => string;
  none: string;
}

export interface PlaceholderInputs {
  whatsNewVersion: string | null;
  blocked: boolean;
  presetWaiting: boolean;
  fragment: boolean;
  openWithMessages: boolean;
  scope: Scope | null;
}

export function placeholder(i: PlaceholderInputs, t: PlaceholderStrings): string {
  if (i.whatsNewVersion) return t.whatsNew(i.whatsNewVersion);
  if (i.blocked) return t.unavailable;
  if (i.presetWaiting) return t.presetTopic;
  if (i.fragment) return t.fragment;
  if (i.openWithMessages) return t.followUp;
  if (!i.scope) return t.none;
  if (i.scope.kind === 'practice') return t.practice;
  if (i.scope.kind === 'session') return t.session;
  return t.client(i.scope.clientName.trim().split(/\s+/)[0] ?? '');
}

export interface ButtonLabelStrings {
  stop: string;
  send: string;
  collapse: string;
  unread: string;
  open: string;
}

export function buttonLabel(i: { busy: boolean; draft: string; open: boolean; unread: boolean }, t: ButtonLabelStrings): string {
  if (i.busy) return t.stop;
  if (i.draft.trim()) return t.send;
  if (i.open) return t.collapse;
  if (i.unread) return t.unread;
  return t.open;
}
