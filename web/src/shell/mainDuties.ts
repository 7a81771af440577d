// What only the main window does, listening from the shell's first effects so that no menu action or
// recording event sent right after the page opens is missed. The updater and the release notes
// load when a menu action asks for them.
import { useEffect } from 'react';
import { useRouter } from 'next/router';
import { storeTheme } from '@/lib/theme';
import { invokeOr, invokeQuiet, listen } from '@/desktop';
import { isSafeNavigatePath, onMenuAction, PAGE_MENU_EVENT, type MenuAction } from '@/desktop/menu';
import { startPerfFlagPush, perfFlag } from '@/desktop/perfFlags';
import { storeLocale, useLocale } from '@/i18n/useLocale';
import { showToast, assistantHostsToasts } from '@/lib/toast';
import { trimPath } from '@/lib/routes';
import { track } from '@/analytics';
import { runLaunchEvents } from '@/analytics/launch';
import { refreshFlags } from '@/analytics/flags';
import { startResourceSnapshots } from '@/analytics/resourceSnapshots';
import { useLatest } from '@/lib/useLatest';
import { pageStorage, recordCallCaught } from '@/features/assistant';

/** "STATUS recording", alone or followed by blanks and a start time in milliseconds. */
export function isRecordingLine(line: unknown): boolean {
  return typeof line === 'string' && /^STATUS recording(\s+\d+)?\s*$/.test(line);
}

export function useMainDuties(active: boolean): void {
  const router = useRouter();
  const { strings, isReady } = useLocale();
  const stringsRef = useLatest(strings);
  const routerRef = useLatest(router);

  useEffect(() => {
    if (!active) return;
    const path = () => trimPath(routerRef.current.asPath);
    const offMenu = onMenuAction((a: MenuAction) => {
      switch (a.action) {
        case 'locale':
          storeLocale(a.locale);
          return;
        case 'theme':
          storeTheme(a.theme);
          return;
        case 'quit_to_menubar':
          track('app_quit_intercepted');
          return;
        case 'check_updates':
          void import('@/features/updater').then((m) => m.getUpdateController().manualCheck());
          return;
        case 'whats_new':
          void import('@/features/whatsNew').then((m) => m.getWhatsNew().openFromMenu());
          return;
        case 'navigate':
          if (isSafeNavigatePath(a.path) && path() !== '/active-session') void routerRef.current.push(a.path);
          return;
        case 'open_client':
          if (path() !== '/active-session') void routerRef.current.push(`/clients/${encodeURIComponent(a.clientId)}`);
          return;
        default:
          // about, sign_out, test_auth, toggle_sidebar, main_revealed, open_settings: the page's own.
          window.dispatchEvent(new CustomEvent(PAGE_MENU_EVENT, { detail: a }));
      }
    });
    const offRec = listen<unknown>('vantor-capture-event', (line) => {
      if (isRecordingLine(line) && path() !== '/active-session') void routerRef.current.push('/active-session');
    });
    // The assistant's login tip waits for the first call the program caught.
    const offCall = listen<unknown>('vantor-meeting-detected', (p) => recordCallCaught(pageStorage, p, Date.now()));
    const offRecovery = listen('vantor-recovery-failed', () => {
      const s = stringsRef.current;
      showToast({
        color: assistantHostsToasts() ? 'critical' : 'warning',
        message: s.tray.recoveryFailedToast,
        actions: [{ label: s.tray.revealRecoveryFolder, onClick: () => invokeQuiet('reveal_recordings_dir') }],
      });
    });
    const stopPerf = startPerfFlagPush();
    const stopSnapshots = startResourceSnapshots(() => perfFlag('vantor-perf-telemetry'));
    const preload = () => void routerRef.current.prefetch('/active-session').catch(() => undefined);
    const idle =
      typeof window.requestIdleCallback === 'function'
        ? window.requestIdleCallback(preload, { timeout: 2000 })
        : window.setTimeout(preload, 200);
    const flagTimer = setInterval(() => void refreshFlags(), 720_000);
    const onFocus = () => void refreshFlags();
    window.addEventListener('focus', onFocus);
    return () => {
      offMenu();
      offRec();
      offRecovery();
      offCall();
      stopPerf();
      stopSnapshots();
      clearInterval(flagTimer);
      window.removeEventListener('focus', onFocus);
      if (typeof window.cancelIdleCallback === 'function') window.cancelIdleCallback(idle as number);
      else clearTimeout(idle as number);
    };
  }, [active, stringsRef, routerRef]);

  useEffect(() => {
    if (active && isReady) void runLaunchEvents();
  }, [active, isReady]);

  // A recording already running when the page loads counts as "STATUS recording".
  useEffect(() => {
    if (!active) return;
    void invokeOr<unknown>('recording_clock', undefined, null).then((clock) => {
      if (clock && trimPath(routerRef.current.asPath) !== '/active-session') void routerRef.current.push('/active-session');
    });
  }, [active, routerRef]);
}
