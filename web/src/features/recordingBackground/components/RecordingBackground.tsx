import { useEffect, useRef } from 'react';
import { useRouter } from 'next/router';
import { emit, isDesktopShell, isMainWindow, listen } from '../../../desktop';
import { getSupabaseClient } from '../../../cloud/client';
import { flagOn, subscribeFlags } from '../../../analytics/flags';
import { useLocale } from '../../../i18n/useLocale';
import { defaultHub } from '../lib/hub';
import { sendAfterStopReport } from '../../afterStop/lib/state';

const WIDGET_FLAGS: Array<[string, string]> = [
  ['vantor-vaxo-widget', 'vantor-vaxo-widget-flag'],
  ['vantor-vaxo-widget-chat', 'vantor-vaxo-widget-chat-flag'],
  ['vantor-quick-start', 'vantor-quick-start-widget-flag'],
  ['vantor-dictation-windows', 'vantor-dictation-widget-flag'],
];

/** The main window's side of the recording road; renders nothing. */
export function RecordingBackground() {
  const { strings } = useLocale();
  const stringsRef = useRef(strings);
  stringsRef.current = strings;
  const router = useRouter();
  const routerRef = useRef(router);
  routerRef.current = router;

  useEffect(() => {
    if (!isDesktopShell() || !isMainWindow()) return;
    const signedIn = async () => {
      const c = getSupabaseClient();
      return !!c && !!(await c.auth.getSession()).data.session?.access_token;
    };
    const hub = defaultHub(
      () => stringsRef.current,
      signedIn,
      (sessionId, clientId) => {
        const at = routerRef.current.asPath.replace(/\/$/, '') || '/';
        if (at === '/' || at === `/clients/${clientId}`) void routerRef.current.replace(`/sessions/${encodeURIComponent(sessionId)}`);
      },
    );
    const stopHub = hub.start();

    // The widget has no flags of its own: the main window tells it.
    let last = WIDGET_FLAGS.map(([flag]) => flagOn(flag));
    let pair = '';
    const sendDefault = () => {
      const quick = flagOn('vantor-quick-start');
      const next = `${quick || flagOn('vantor-vaxo-widget')}|${quick}`;
      if (next === pair) return;
      pair = next;
      void sendAfterStopReport({ type: 'configureDefault', enabled: quick || flagOn('vantor-vaxo-widget'), askClient: quick, reflect: false });
    };
    sendDefault();
    const offRequest = listen('vantor-vaxo-widget-flag-request', () => {
      WIDGET_FLAGS.forEach(([flag, event]) => void emit(event, flagOn(flag)));
    });
    const offFlags = subscribeFlags(() => {
      const now = WIDGET_FLAGS.map(([flag]) => flagOn(flag));
      now.forEach((v, i) => {
        if (v !== last[i]) void emit(WIDGET_FLAGS[i][1], v);
      });
      last = now;
      sendDefault();
    });
    return () => {
      stopHub();
      offRequest();
      offFlags();
    };
  }, []);
  return null;
}
