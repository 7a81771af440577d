// Where the page runs: inside the desktop program (and which window) or in an ordinary browser.
import { useEffect, useState } from 'react';
import { getTransport } from './transport';

export function isDesktopShell(): boolean {
  return getTransport() !== null;
}

export function isMobileShell(): boolean {
  if (typeof navigator === 'undefined') return false;
  const ua = navigator.userAgent || '';
  if (/iPhone|iPad|iPod|Android/.test(ua)) return true;
  return /Macintosh/.test(ua) && (navigator.maxTouchPoints ?? 0) > 1;
}

export function isDesktop(): boolean {
  return isDesktopShell() && !isMobileShell();
}

export function windowLabel(): string | null {
  return getTransport()?.label ?? null;
}

export function isMainWindow(): boolean {
  return windowLabel() === 'main';
}

/** Which platform branch of the interface applies. The program on Linux takes the Windows one
 * (Ctrl shortcuts, dictation, the permission flow); only macOS differs. */
export type PlatformBranch = 'windows' | 'macos' | 'web';

export function platformBranch(reported: string | null): PlatformBranch {
  if (!isDesktopShell()) return 'web';
  return reported === 'macos' ? 'macos' : 'windows';
}

/** The feature flag behind on-device dictation for the platform a browser reports: macOS has its
 * own; the Windows branch, which the program on Linux takes, the other. */
export function dictationFlag(platform: string): 'vantor-dictation' | 'vantor-dictation-windows' {
  return /Mac/.test(platform) ? 'vantor-dictation' : 'vantor-dictation-windows';
}

export function appPlatform(): 'desktop' | 'mobile_app' | 'web' {
  if (isDesktopShell()) return isMobileShell() ? 'mobile_app' : 'desktop';
  return isMobileShell() ? 'mobile_app' : 'web';
}

function useAfterMount(read: () => boolean): boolean {
  const [value, setValue] = useState(false);
  useEffect(() => {
    setValue(read());
  }, [read]);
  return value;
}

export function useIsDesktopShell(): boolean {
  return useAfterMount(isDesktopShell);
}
export function useIsDesktop(): boolean {
  return useAfterMount(isDesktop);
}
export function useIsMainWindow(): boolean {
  return useAfterMount(isMainWindow);
}
