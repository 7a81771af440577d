// The sidebar's stored width and collapsed state, shared by every window of the origin.
import { useCallback, useSyncExternalStore } from 'react';
import { readLocal, writeLocal } from '@/lib/storage';

export const SIDEBAR = {
  defaultWidth: 280,
  min: 232,
  max: 460,
  rail: 64,
  snapFrom: 268,
  snapTo: 292,
  collapseBelow: 192,
  narrowShell: 720,
  narrowMax: 240,
  contentReserve: 360,
} as const;

export const COLLAPSED_KEY = 'vantor.sidebar.collapsed';
export const WIDTH_KEY = 'vantor.sidebar.width';

/** The largest width the shell allows beside its content and the assistant panel's reserve. */
export function sidebarMax(shellWidth: number, assistantReserve = 0): number {
  if (shellWidth < SIDEBAR.narrowShell) return SIDEBAR.narrowMax;
  return Math.max(SIDEBAR.min, Math.min(SIDEBAR.max, shellWidth - SIDEBAR.contentReserve - assistantReserve));
}

export function clampSidebarWidth(width: number, max: number = SIDEBAR.max): number {
  if (!Number.isFinite(width)) return SIDEBAR.defaultWidth;
  return Math.min(Math.max(Math.round(width), SIDEBAR.min), Math.min(max, SIDEBAR.max));
}

/** A stored value: "abc" reads as the default. */
export function storedWidth(raw: string | null): number {
  return clampSidebarWidth(raw === null || raw.trim() === '' ? Number.NaN : Number(raw));
}

/** Where a released divider leaves the sidebar. */
export function releaseWidth(x: number, max: number, startedCollapsed: boolean): { collapsed: boolean; width: number } {
  if (x < SIDEBAR.collapseBelow) return { collapsed: true, width: SIDEBAR.defaultWidth };
  if (x >= SIDEBAR.snapFrom && x <= SIDEBAR.snapTo) return { collapsed: false, width: SIDEBAR.defaultWidth };
  const w = clampSidebarWidth(x, max);
  return { collapsed: false, width: startedCollapsed ? Math.max(SIDEBAR.min, w) : w };
}

function subscribe(cb: () => void): () => void {
  const on = (e: StorageEvent) => {
    if (e.key === null || e.key === COLLAPSED_KEY || e.key === WIDTH_KEY) cb();
  };
  window.addEventListener('storage', on);
  window.addEventListener('vantor:sidebar-prefs', cb);
  return () => {
    window.removeEventListener('storage', on);
    window.removeEventListener('vantor:sidebar-prefs', cb);
  };
}

const changed = () => window.dispatchEvent(new Event('vantor:sidebar-prefs'));

export function useSidebarPrefs() {
  const isSidebarCollapsed = useSyncExternalStore(subscribe, () => readLocal(COLLAPSED_KEY) === 'true', () => false);
  const sidebarWidth = useSyncExternalStore(subscribe, () => storedWidth(readLocal(WIDTH_KEY)), () => SIDEBAR.defaultWidth);
  const setSidebarCollapsed = useCallback((v: boolean) => {
    writeLocal(COLLAPSED_KEY, v ? 'true' : 'false');
    changed();
  }, []);
  const setSidebarWidth = useCallback((width: number, max: number = SIDEBAR.max) => {
    writeLocal(WIDTH_KEY, String(clampSidebarWidth(width, max)));
    changed();
  }, []);
  const toggleSidebarCollapsed = useCallback(() => {
    writeLocal(COLLAPSED_KEY, readLocal(COLLAPSED_KEY) === 'true' ? 'false' : 'true');
    changed();
  }, []);
  return { isSidebarCollapsed, sidebarWidth, setSidebarCollapsed, setSidebarWidth, toggleSidebarCollapsed };
}
