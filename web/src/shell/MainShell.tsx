import { lazy, Suspense, type ReactNode } from 'react';
import { useEffect } from 'react';
import { useRouter } from 'next/router';
import { useColorMode } from '@/lib/theme';
import { useCommonShell, useShellTheme } from './common';
import { ToastHost } from '@/ui/ToastHost';
import { WhatsNewProvider } from '@/features/whatsNew';
import { isMainWindow } from '@/desktop';
import { useIsMainWindow } from '@/desktop/shell';
import { trimPath, surfaceOf } from '@/lib/routes';
import { track } from '@/analytics';
import { noteMount, noteRouteError, noteRouteStart } from '@/lib/navigationOrigin';
import { useMainDuties } from './mainDuties';
import { MainAssistant } from '@/features/assistant';
import { SessionHooksBridge } from './SessionHooksBridge';
import { SignedInUser, useShellTellsUser } from './signedInUser';

const MainWindow = lazy(() => import('./MainWindow'));

// The assistant starts recordings through the same browser road as the pages, loaded on first use.
const browserRecording = () => import('@/features/browserRecording').then((m) => ({ road: m.browserRoad, possible: m.ensureRecordingPossible }));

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
  const tellsUser = useShellTellsUser(path);
  const mode = useColorMode();
  return (
    <div className="vt-theme-root" data-color-mode={mode}>
      {tellsUser ? <SignedInUser /> : null}
      <WhatsNewProvider>
        <MainAssistant path={path} browser={browserRecording}>
          <SessionHooksBridge enabled={main && isMainWindow()}>{children}</SessionHooksBridge>
        </MainAssistant>
        <ToastHost />
        {main && isMainWindow() ? (
          <Suspense fallback={null}>
            <MainWindow />
          </Suspense>
        ) : null}
      </WhatsNewProvider>
    </div>
  );
}
