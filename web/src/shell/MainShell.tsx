import type { ReactNode } from 'react';
import { useEffect } from 'react';
import { useRouter } from 'next/router';
import { useColorMode, storeTheme } from '@/lib/theme';
import { useCommonShell, useShellTheme } from './common';
import { ToastHost } from '@/ui/ToastHost';
import { ConnectivityNotice } from './ConnectivityNotice';
import { Updater, getUpdateController } from '@/features/updater';
import { RecordingBackground } from '@/features/recordingBackground';
import { NoteReadyPoller } from '@/features/noteReady';
import { getWhatsNew, WhatsNewProvider } from '@/features/whatsNew';
import { isMainWindow, invokeOr, invokeQuiet, listen } from '@/desktop';
import { useIsMainWindow } from '@/desktop/shell';
import { isSafeNavigatePath, onMenuAction, type MenuAction } from '@/desktop/menu';
import { startPerfFlagPush } from '@/desktop/perfFlags';
import { storeLocale, useLocale } from '@/i18n/useLocale';
import { showToast, assistantHostsToasts } from '@/lib/toast';
import { trimPath, surfaceOf } from '@/lib/routes';
import { track } from '@/analytics';
import { runLaunchEvents } from '@/analytics/launch';
import { refreshFlags } from '@/analytics/flags';
import { startResourceSnapshots } from '@/analytics/resourceSnapshots';
import { perfFlag } from '@/desktop/perfFlags';
import { noteMount, noteRouteError, noteRouteStart } from '@/lib/navigationOrigin';
import { useLatest } from '@/lib/useLatest';

export const PAGE_MENU_EVENT = 'vantor:menu-action';

/** "STATUS recording", alone or followed by blanks and a start time in milliseconds. */
export function isRecordingLine(line: unknown): boolean {
  return typeof line === 'string' && /^STATUS recording(\s+\d+)?\s*$/.test(line);
}

function useMainDuties(active: boolean) {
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
          void getUpdateController().manualCheck();
          return;
        case 'whats_new':
          void getWhatsNew().openFromMenu();
          return;
        case 'navigate':
          if (isSafeNavigatePath(a.path) && path() !== '/active-session') void routerRef.current.push(a.path);
          return;
        case 'open_client':
          if (path() !== '/active-session') void routerRef.current.push(`/clients/${encodeURIComponent(a.clientId)}`);
          return;
        default:
          // about, sign_out, toggle_sidebar, main_revealed, open_settings: the page's own.
          window.dispatchEvent(new CustomEvent(PAGE_MENU_EVENT, { detail: a }));
      }
    });
    const offRec = listen<unknown>('vantor-capture-event', (line) => {
      if (isRecordingLine(line) && path() !== '/active-session') void routerRef.current.push('/active-session');
    });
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

function useNavigationOrigin() {
  const router = useRouter();
  useEffect(() => {
    noteMount(router.asPath);
    const onStart = (url: string) => noteRouteStart(url);
    router.events.on('routeChangeStart', onStart);
    router.events.on('routeChangeError', noteRouteError);
    return () => {
      router.events.off('routeChangeStart', onStart);
      router.events.off('routeChangeError', noteRouteError);
    };
    // Mounted once per page; later paths arrive through the router's events.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [router.events]);
}

function useRouteTiming(enabled: boolean) {
  const router = useRouter();
  useEffect(() => {
    if (!enabled) return;
    let start: number | null = null;
    const onStart = () => {
      start = performance.now();
    };
    const onDone = (url: string) => {
      if (start === null) return;
      track('route_transition', { to: surfaceOf(url), duration_ms: Math.round(performance.now() - start) });
      start = null;
    };
    const onError = () => {
      start = null;
    };
    router.events.on('routeChangeStart', onStart);
    router.events.on('routeChangeComplete', onDone);
    router.events.on('routeChangeError', onError);
    return () => {
      router.events.off('routeChangeStart', onStart);
      router.events.off('routeChangeComplete', onDone);
      router.events.off('routeChangeError', onError);
    };
  }, [enabled, router.events]);
}

/** The shell of every page but the light widget and the website wizard. */
export default function MainShell({ children }: { children: ReactNode }) {
  const router = useRouter();
  const path = trimPath(router.pathname);
  const main = useIsMainWindow();
  useCommonShell({ idle: true, scroll: true, errors: true });
  useShellTheme(path, path === '/');
  useMainDuties(main && isMainWindow());
  useRouteTiming(!['/widget', '/overlay', '/privacy-reminder-toast'].includes(path));
  useNavigationOrigin();
  const mode = useColorMode();
  return (
    <div className="vt-theme-root" data-color-mode={mode}>
      <WhatsNewProvider>
        {children}
        <ToastHost />
        <ConnectivityNotice enabled={main} />
        <Updater active={main} />
        {main ? <RecordingBackground /> : null}
        {main ? <NoteReadyPoller /> : null}
      </WhatsNewProvider>
    </div>
  );
}
