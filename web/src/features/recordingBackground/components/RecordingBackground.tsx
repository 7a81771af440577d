import { useEffect, useRef, useState } from 'react';
import { useRouter } from 'next/router';
import { dictationFlag, emit, invokeQuiet, isDesktopShell, isMainWindow, listen } from '@/desktop';
import { callFunction, getSupabaseClient } from '@/cloud/client';
import { flagOn, subscribeFlags } from '@/analytics/flags';
import { useLocale } from '@/i18n/useLocale';
import { getStrings, isSupportedLocale } from '@/i18n';
import {
  formatDuration,
  listDraftViews,
  setDraftClient,
  RecordingPicker,
  type PickerEntry,
} from '@/features/recording';
import { AlertDialog, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Avatar } from '@/ui/Avatar';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { defaultHub, type ShortQuestion } from '../lib/hub';
import { reportConnectivity, sendAfterStopReport } from '@/features/afterStop';
import { uploadPipeline } from '@/features/upload';
import { fetchPickerClients, createClientQuick, announceClientsChanged } from '@/features/clients';
import {
  QuickStartResponder,
  RecapResponder,
  readClientRecap,
  addPointsToSession,
  latestReadySession,
  sessionExists,
  buildChoice,
  loadHistories,
  type NowAppointment,
  type ChoiceItem,
  type ListedClient,
} from '@/features/quickStart';
import { loadSchedule, expand, deviceTimeZone, nowMinute, todayKey } from '@/features/schedule';
import { useLatest } from '@/lib/useLatest';

const WIDGET_FLAGS: Array<[string, string]> = [
  ['vantor-vaxo-widget', 'vantor-vaxo-widget-flag'],
  ['vantor-vaxo-widget-chat', 'vantor-vaxo-widget-chat-flag'],
  ['vantor-quick-start', 'vantor-quick-start-widget-flag'],
  [dictationFlag(typeof navigator === 'undefined' ? '' : navigator.platform || navigator.userAgent), 'vantor-dictation-widget-flag'],
];
const CLIENTS_FRESH_MS = 30_000;

async function currentUserId(): Promise<string | null> {
  const c = getSupabaseClient();
  if (!c) return null;
  return (await c.auth.getSession()).data.session?.user.id ?? null;
}

/** The main window's picker list, fresh for 30 s; null when it cannot be loaded and nothing is cached. */
function clientListSource() {
  let cached: ListedClient[] | null = null;
  let at = 0;
  return {
    async get(): Promise<ListedClient[] | null> {
      if (cached && Date.now() - at < CLIENTS_FRESH_MS) return cached;
      const c = getSupabaseClient();
      if (!c) return cached;
      try {
        const list = await fetchPickerClients(c, { includeAvatars: false });
        cached = list.map((x) => ({ id: x.id, label: x.displayName, avatar: x.avatarUrl ?? '' }));
        at = Date.now();
      } catch {
        /* the cache stands in */
      }
      return cached;
    },
    add(c: ListedClient) {
      cached = [c, ...(cached ?? []).filter((x) => x.id !== c.id)];
    },
  };
}

async function bookedNow(): Promise<{ now: NowAppointment[]; today: Set<string> }> {
  const empty = { now: [], today: new Set<string>() };
  const c = getSupabaseClient();
  const uid = await currentUserId();
  if (!c || !uid || !flagOn('vantor-schedule')) return empty;
  try {
    const loaded = await loadSchedule(c, uid);
    const ms = Date.now();
    const zone = deviceTimeZone();
    const day = todayKey(ms, zone);
    const minute = nowMinute(ms, zone);
    const all = expand(loaded.data, day, day).filter((o) => o.kind === 'appointment' && o.clientId && o.status !== 'declined' && !o.booking);
    const midnight = ms - minute * 60_000 - (ms % 60_000);
    const now = all
      .filter((o) => minute >= o.startMin && minute < o.startMin + o.durationMin)
      .sort((a, b) => a.startMin - b.startMin)
      .map((o) => ({ clientId: o.clientId as string, startMs: midnight + o.startMin * 60_000 }));
    return { now, today: new Set(all.map((o) => o.clientId as string)) };
  } catch {
    return empty;
  }
}

/** The main window's side of the recording road; renders only its two questions. */
export function RecordingBackground() {
  const { strings, locale } = useLocale();
  const stringsRef = useLatest(strings);
  const localeRef = useLatest(locale);
  const router = useRouter();
  const routerRef = useLatest(router);
  const [question, setQuestion] = useState<ShortQuestion | null>(null);
  const [whose, setWhose] = useState<{ family: string; suggestions: ChoiceItem[]; clients: PickerEntry[] | null } | null>(null);
  const hubRef = useRef<ReturnType<typeof defaultHub> | null>(null);
  const responderRef = useRef<QuickStartResponder | null>(null);
  const clientsRef = useRef(clientListSource());

  useEffect(() => {
    if (!isDesktopShell() || !isMainWindow()) return;
    const signedIn = async () => {
      const c = getSupabaseClient();
      return !!c && !!(await c.auth.getSession()).data.session?.access_token;
    };
    const go = (path: string) => void routerRef.current.push(path);
    const hub = defaultHub(
      () => stringsRef.current,
      signedIn,
      (sessionId, clientId) => {
        const at = routerRef.current.asPath.replace(/\/$/, '') || '/';
        if (at === '/' || at === `/clients/${clientId}`) void routerRef.current.replace(`/sessions/${encodeURIComponent(sessionId)}`);
      },
      {
        locale: () => localeRef.current,
        navigate: go,
        deleteSession: async (id) => !(await callFunction('delete_session', { session_id: id })).error,
      },
    );
    hubRef.current = hub;
    const stopHub = hub.start();
    const offQuestion = hub.onQuestion(setQuestion);

    // Sign-in changes reach the flow and release the uploads that waited.
    const sb = getSupabaseClient();
    let wasSignedIn: boolean | null = null;
    const authSub = sb?.auth.onAuthStateChange((event, session) => {
      const now = !!session?.access_token;
      // Work that reads the session again must leave the client's callback first, or it waits on itself.
      setTimeout(() => {
        if (event === 'SIGNED_OUT' || (!now && wasSignedIn)) void reportConnectivity('signedOut');
        if (now && wasSignedIn === false) void reportConnectivity('signedIn');
        if ((event === 'SIGNED_IN' && now) || (event === 'TOKEN_REFRESHED' && uploadPipeline.isAuthBlocked())) hub.onSignedIn();
        wasSignedIn = now;
      }, 0);
    });

    const clients = clientsRef.current;
    const responder = new QuickStartResponder({
      enabled: () => flagOn('vantor-quick-start'),
      locale: () => localeRef.current,
      clients: () => clients.get(),
      createClient: async (name) => {
        const c = getSupabaseClient();
        const made = c ? await createClientQuick(c, name) : null;
        if (!made) return null;
        const out = { id: made.id, label: made.displayName, avatar: '' };
        clients.add(out);
        announceClientsChanged();
        return out;
      },
      choice: async (loc) => {
        const c = getSupabaseClient();
        const list = (await clients.get()) ?? [];
        const [booked, histories] = await Promise.all([bookedNow(), c ? loadHistories(c, Date.now()).catch(() => null) : Promise.resolve(null)]);
        return buildChoice({
          clients: list,
          histories,
          bookedNow: booked.now,
          bookedToday: booked.today,
          now: Date.now(),
          strings: getStrings(isSupportedLocale(loc) ? loc : 'en'),
          locale: loc,
        });
      },
      listDrafts: listDraftViews,
      setDraftClient: (id, client) => setDraftClient(id, client),
      upload: async (clientId, path) => {
        const d = (await listDraftViews()).find((x) => x.path === path);
        if (d) await hub.uploadDraft(d);
        else await uploadPipeline.uploadRecording({ clientId, path });
      },
      revealMain: () => invokeQuiet('reveal_main_window'),
      askWhose: (family, suggestions) => {
        setWhose({ family, suggestions, clients: null });
        void clients.get().then((list) =>
          setWhose((w) => (w && w.family === family ? { ...w, clients: (list ?? []).map((c) => ({ id: c.id, displayName: c.label, avatarUrl: c.avatar || null })) } : w)),
        );
      },
      signedIn,
      strings: () => stringsRef.current,
      addPoints: async (sessionId, texts) => {
        const c = getSupabaseClient();
        return c ? addPointsToSession(c, sessionId, texts) : false;
      },
      sessionExists: async (sessionId) => {
        const c = getSupabaseClient();
        return c ? sessionExists(c, sessionId) : null;
      },
      previousSession: async (clientId) => {
        const c = getSupabaseClient();
        return c ? latestReadySession(c, clientId) : null;
      },
      now: () => Date.now(),
      sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
    });
    responderRef.current = responder;
    const stopResponder = responder.start();
    const recap = new RecapResponder({
      read: async (clientId) => {
        const c = getSupabaseClient();
        return c ? readClientRecap(c, clientId) : null;
      },
      recapOn: () => flagOn('vantor-vaxo-widget') && flagOn('vantor-vaxo-widget-recap'),
      hints: () => true,
    });
    const stopRecap = recap.start();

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
      authSub?.data.subscription.unsubscribe();
      stopResponder();
      stopRecap();
      offRequest();
      offFlags();
      hubRef.current = null;
      responderRef.current = null;
    };
  }, [stringsRef, localeRef, routerRef]);

  // Upload toasts of the session on screen stay out of sight until the page is left.
  useEffect(() => {
    const m = /^\/sessions\/([^/?#]+)/.exec(router.asPath);
    hubRef.current?.setShownSession(m && m[1] !== '[id]' ? decodeURIComponent(m[1]) : null);
  }, [router.asPath]);

  const a = strings.activeSession;
  const q = strings.quickStart;
  const pickWhose = async (family: string, c: { id: string; label: string }) => {
    setWhose(null);
    void routerRef.current.push(`/clients/${encodeURIComponent(c.id)}`);
    await responderRef.current?.attach(family, c.id);
  };
  return (
    <>
      <AlertDialog open={question !== null}>
        {question ? (
          <AlertDialogContent data-testid="short-recording-dialog">
            <AlertDialogTitle>{a.shortRecordingTitle}</AlertDialogTitle>
            <AlertDialogDescription>{a.shortRecordingBody(formatDuration(question.durationS))}</AlertDialogDescription>
            <DialogActions>
              <button type="button" className="vt-danger" onClick={() => void hubRef.current?.answerShort(question.family, false)} data-testid="short-recording-delete">
                {a.shortRecordingDelete}
              </button>
              <button type="button" onClick={() => void hubRef.current?.answerShort(question.family, true)} data-testid="short-recording-save">
                {a.shortRecordingSave}
              </button>
            </DialogActions>
          </AlertDialogContent>
        ) : null}
      </AlertDialog>
      <Dialog open={whose !== null} onOpenChange={(open) => !open && setWhose(null)}>
        {whose ? (
          <DialogContent data-testid="whose-session-dialog" aria-describedby={undefined}>
            <DialogTitle>{q.whoseSession}</DialogTitle>
            {whose.suggestions.length > 0 ? (
              <div className="vt-widget-picker-short">
                {whose.suggestions.map((c) => (
                  <button key={c.id} type="button" className="vt-picker-row" aria-label={a.pickClientFor(c.label)} onClick={() => void pickWhose(whose.family, c)}>
                    <Avatar colorKey={c.id} name={c.label} size={24} picture={c.avatar || null} />
                    <span className="vt-picker-name">{c.label}</span>
                    {c.meta ? <span className="vt-picker-meta">{c.meta}</span> : null}
                    <span className="vt-picker-action">{a.pickClient}</span>
                  </button>
                ))}
                <button type="button" className="vt-picker-row" onClick={() => setWhose({ ...whose, suggestions: [] })}>
                  {q.otherClient}
                </button>
              </div>
            ) : (
              <RecordingPicker
                clients={whose.clients}
                texts={q.picker}
                onRecord={(c) => void pickWhose(whose.family, { id: c.id, label: c.displayName })}
                onCreateClient={async (name) => {
                  const c = getSupabaseClient();
                  const made = c ? await createClientQuick(c, name) : null;
                  if (!made) return false;
                  clientsRef.current.add({ id: made.id, label: made.displayName, avatar: '' });
                  announceClientsChanged();
                  await pickWhose(whose.family, { id: made.id, label: made.displayName });
                  return true;
                }}
                onEscapeExhausted={() => setWhose(null)}
              />
            )}
          </DialogContent>
        ) : null}
      </Dialog>
    </>
  );
}
