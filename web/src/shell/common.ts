// Mount-time set-up shared by the shells.
import { useEffect } from 'react';
import { installInputGuards, installScrollMarker, installIdleMarker } from './guards';
import { installUnsavedInputGuard } from '@/lib/unsavedInput';
import { installErrorListeners } from '@/analytics/errors';
import { updateMarkers } from '@/analytics/flags';
import { perfFlag, subscribePerfFlags } from '@/desktop/perfFlags';
import { applyColorMode, applyTheme, readStoredTheme, syncDesktopTheme } from '@/lib/theme';
import { invokeOr, isDesktopShell, isMainWindow, listen } from '@/desktop';
import { themeFollowsDesktop } from '@/lib/routes';

export function useCommonShell(opts: { idle: boolean; scroll: boolean; errors: boolean }): void {
  const { idle, scroll, errors } = opts;
  useEffect(() => {
    const offs: Array<() => void> = [installInputGuards(), installUnsavedInputGuard()];
    if (scroll) offs.push(installScrollMarker());
    if (idle) offs.push(installIdleMarker(() => perfFlag('vantor-perf-idle-surfaces'), subscribePerfFlags));
    if (errors) offs.push(installErrorListeners());
    updateMarkers();
    return () => offs.forEach((o) => o());
  }, [idle, scroll, errors]);
}

/** Stored theme at mount, or the desktop's theme on the small surfaces that follow it. */
export function useShellTheme(path: string, followSystem: boolean): void {
  useEffect(() => {
    if (themeFollowsDesktop(path) && !isDesktopShell()) {
      // Outside the program the small surfaces follow the system's preference.
      applyTheme('system');
      if (typeof window.matchMedia !== 'function') return;
      const mq = window.matchMedia('(prefers-color-scheme: dark)');
      const onChange = () => applyTheme('system');
      mq.addEventListener?.('change', onChange);
      return () => mq.removeEventListener?.('change', onChange);
    }
    if (themeFollowsDesktop(path)) {
      let alive = true;
      void invokeOr<unknown>('get_theme', undefined, null).then((dark) => {
        if (alive && typeof dark === 'boolean') applyColorMode(dark);
      });
      const off = listen<unknown>('vantor-theme', (dark) => {
        if (typeof dark === 'boolean') applyColorMode(dark);
      });
      return () => {
        alive = false;
        off();
      };
    }
    const theme = readStoredTheme();
    const dark = applyTheme(theme);
    if (isMainWindow()) syncDesktopTheme(dark, theme !== 'system');
    if (!followSystem || typeof window.matchMedia !== 'function') return;
    const mq = window.matchMedia('(prefers-color-scheme: dark)');
    const onChange = () => {
      if (readStoredTheme() === 'system') {
        const d = applyTheme('system');
        if (isMainWindow()) syncDesktopTheme(d, false);
      }
    };
    mq.addEventListener?.('change', onChange);
    return () => mq.removeEventListener?.('change', onChange);
  }, [path, followSystem]);
}
