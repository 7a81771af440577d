import { useEffect, useRef, useState } from 'react';
import { useRouter } from 'next/router';
import { emit, isDesktopShell, isMainWindow, listen } from '../../../desktop';
import { getSupabaseClient } from '../../../cloud/client';
import { flagOn, subscribeFlags } from '../../../analytics/flags';
import { useLocale } from '../../../i18n/useLocale';
import { defaultHub, type RecordingHub, type ShortQuestion } from '../lib/hub';
import { formatDuration } from '../../recording/lib/clock';
import { sendAfterStopReport } from '../../afterStop/lib/state';

const WIDGET_FLAGS: Array<[string, string]> = [
  ['vantor-vaxo-widget', 'vantor-vaxo-widget-flag'],
  ['vantor-vaxo-widget-chat', 'vantor-vaxo-widget-chat-flag'],
  ['vantor-quick-start', 'vantor-quick-start-widget-flag'],
  ['vantor-dictation-windows', 'vantor-dictation-widget-flag'],
];

/** The main window's side of the recording road; shows only the "too short" question. */
export function RecordingBackground() {
  const { strings } = useLocale();
  const [hub, setHub] = useState<RecordingHub | null>(null);
  const [question, setQuestion] = useState<ShortQuestion | null>(null);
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
    setHub(hub);
    const offQuestion = hub.onQuestion(setQuestion);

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
      offQuestion();
      setHub(null);
      offRequest();
      offFlags();
    };
  }, []);
  if (!hub || !question) return null;
  const a = strings.activeSession;
  // Closed only by an answer: a click beside it does nothing.
  return (
    <div className="vt-dialog-backdrop">
      <div className="vt-dialog" role="alertdialog" aria-modal="true" aria-label={a.shortRecordingTitle} data-testid="short-recording-dialog">
        <h2>{a.shortRecordingTitle}</h2>
        <p>{a.shortRecordingBody(formatDuration(Math.round(question.seconds)))}</p>
        <button type="button" className="vt-button vt-button-outline" onClick={() => void hub.answerQuestion(false)} data-testid="short-recording-delete">
          {a.shortRecordingDelete}
        </button>
        <button type="button" className="vt-button vt-button-solid" onClick={() => void hub.answerQuestion(true)} data-testid="short-recording-save">
          {a.shortRecordingSave}
        </button>
      </div>
    </div>
  );
}
