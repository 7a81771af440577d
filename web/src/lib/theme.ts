// Colour mode on the root element, the stored theme, and the desktop's copy of it.
import { useEffect, useState } from 'react';
import { readLocal, writeLocal } from './storage';
import { invokeQuiet, isMainWindow } from '@/desktop';

export type Theme = 'dark' | 'light' | 'system';
export const THEME_KEY = 'vantor:theme';

function prefersDark(): boolean {
  try {
    return !!window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches;
  } catch {
    return false;
  }
}

export function applyColorMode(dark: boolean): void {
  const root = document.documentElement;
  const flips = root.classList.contains('dark') !== dark;
  // No transitions while the palette flips, so nothing animates between the two colour modes.
  if (flips) {
    root.setAttribute('data-rs-no-transition', '');
    const clear = () => root.removeAttribute('data-rs-no-transition');
    if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => requestAnimationFrame(clear));
    else setTimeout(clear, 0);
  }
  root.classList.toggle('dark', dark);
  root.setAttribute('data-rs-theme', 'vantor');
  root.setAttribute('data-rs-color-mode', dark ? 'dark' : 'light');
}

export function applyTheme(theme: Theme | string | null): boolean {
  const dark = theme === 'dark' || (theme !== 'light' && prefersDark());
  applyColorMode(dark);
  return dark;
}

export function readStoredTheme(): Theme {
  const v = readLocal(THEME_KEY);
  return v === 'dark' || v === 'light' ? v : 'system';
}

/** Tells the program the theme; only the main window speaks for the program. */
export function syncDesktopTheme(dark: boolean, explicit: boolean): void {
  if (!isMainWindow()) return;
  invokeQuiet('set_theme', { dark, explicit });
}

export function storeTheme(theme: Theme): void {
  writeLocal(THEME_KEY, theme);
  const dark = applyTheme(theme);
  syncDesktopTheme(dark, theme === 'dark' || theme === 'light');
}

function modeFromRoot(): 'dark' | 'light' {
  return document.documentElement.classList.contains('dark') ? 'dark' : 'light';
}

/** Follows the root's class; keeps "data-rs-color-mode" in step with it. */
export function useColorMode(): 'dark' | 'light' {
  const [mode, setMode] = useState<'dark' | 'light'>('light');
  useEffect(() => {
    const root = document.documentElement;
    const sync = () => {
      const m = modeFromRoot();
      if (root.getAttribute('data-rs-color-mode') !== m) root.setAttribute('data-rs-color-mode', m);
      setMode(m);
    };
    sync();
    const obs = new MutationObserver(sync);
    obs.observe(root, { attributes: true, attributeFilter: ['class', 'data-rs-color-mode'] });
    return () => obs.disconnect();
  }, []);
  return mode;
}
