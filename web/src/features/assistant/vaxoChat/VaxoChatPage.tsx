// "/vaxo-chat/": the assistant's dialog in the chat window beside the recording widget. A pill that
// morphs open once the user and the recap are ready, and back before the window closes once.
import { useEffect, useReducer, useRef, useState } from 'react';
import { flagOn, subscribeFlags } from '@/analytics/flags';
import { emit, invokeQuiet, isDesktopShell, listenReady } from '@/desktop';
import { useAnalyticsUser, useSession } from '@/features/auth';
import { readClientRecap, type ClientRecap } from '@/features/quickStart';
import { formatDuration, getRecordingClient, useCaptureLevel, useClockSnapshot, type RecordingClient } from '@/features/recording';
import { getSupabaseClient } from '@/cloud/client';
import { useLocale } from '@/i18n/useLocale';
import { Avatar } from '@/ui/Avatar';
import { AssistantRoot } from '../dock/AssistantRoot';
import { Character } from '../dock/Character';
import { commandProps, openAnswerLink, type PageAssistant } from '../dock/DockMount';
import { RecapCard } from '../recap/RecapCard';
import { setPointDone } from '../recap/notes';
import { chatAssistant, navigateInMain } from './chatAssistant';
import { RecapHandshake } from './handshake';

export const READY_DELAY_MS = 60;
export const MORPH_FALLBACK_MS = 120;
export const CLOSE_DELAY_MS = 360;

type Morph = 'pill' | 'open';

/** The recording client, read once (none when it has no id). */
function useChatClient(enabled: boolean): { client: RecordingClient | null; known: boolean } {
  const [state, setState] = useState<{ client: RecordingClient | null; known: boolean }>({ client: null, known: false });
  useEffect(() => {
    if (!enabled) return;
    let alive = true;
    void getRecordingClient().then(
      (c) => alive && setState({ client: c && c.id ? c : null, known: true }),
      () => alive && setState({ client: null, known: true }),
    );
    return () => {
      alive = false;
    };
  }, [enabled]);
  return state;
}

function LevelCanvas({ hidden }: { hidden: boolean }) {
  const level = useCaptureLevel();
  const ref = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const ctx = ref.current?.getContext('2d');
    if (!ctx) return;
    const { width, height } = ctx.canvas;
    ctx.clearRect(0, 0, width, height);
    ctx.fillStyle = '#C5402F';
    const bars = 10;
    for (let i = 0; i < bars; i += 1) {
      const h = Math.max(2, height * level * (0.5 + 0.5 * Math.sin((i / bars) * Math.PI)));
      ctx.fillRect(i * (width / bars) + 1, (height - h) / 2, width / bars - 2, h);
    }
  }, [level]);
  return <canvas ref={ref} className="vaxo-level" width={80} height={24} hidden={hidden} aria-hidden="true" />;
}

export function VaxoChatPage() {
  const { strings, locale } = useLocale();
  const desktop = typeof window !== 'undefined' && isDesktopShell();
  const session = useSession();
  const userId = session.status === 'in' ? session.session.user.id : null;
  const { client, known } = useChatClient(desktop);
  useAnalyticsUser(userId, session.status !== 'loading');
  const [flagsLoaded, setFlagsLoaded] = useState(false);
  const [assistant, setAssistant] = useState<PageAssistant | null>(null);
  const store = assistant?.store ?? null;
  const [morph, setMorph] = useState<Morph>('pill');
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const handshake = useRef<RecapHandshake | null>(null);
  const opened = useRef(false);
  const closing = useRef(false);
  const clock = useClockSnapshot();
  const ready = !!store && !!userId && known && flagsLoaded;

  // The window's rounded shape shows through a transparent page.
  useEffect(() => {
    if (!desktop) return;
    document.documentElement.style.background = 'transparent';
    document.body.style.background = 'transparent';
  }, [desktop]);

  // No one signed in: the window closes at once.
  useEffect(() => {
    if (desktop && session.status === 'none') invokeQuiet('close_vaxo_chat');
  }, [desktop, session.status]);

  // The feature flags: waited for unless the assistant is already known to be on.
  useEffect(() => {
    if (!userId) return;
    if (flagOn('vantor-ask')) {
      setFlagsLoaded(true);
      return;
    }
    return subscribeFlags(() => setFlagsLoaded(true));
  }, [userId]);

  useEffect(() => {
    if (!desktop || !userId) return;
    const a = chatAssistant(userId, locale);
    setAssistant(a);
    return () => {
      a.dispose();
      setAssistant(null);
    };
    // The locale is read when a question goes out.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [desktop, userId]);

  // Screen and the recap handshake, once the client is known.
  useEffect(() => {
    if (!store || !known) return;
    store.useScreen('client', client ? { kind: 'client', clientId: client.id, clientName: client.label } : null);
    const scope = client ? { kind: 'client' as const, clientId: client.id, clientName: client.label } : null;
    const h = new RecapHandshake(client?.id ?? null, {
      listen: (event, cb) => listenReady(event, cb),
      emit: (event, payload) => emit(event, payload),
      addRecap: (recap) => scope && store.addRecap(recap, scope),
      loadRecap: async (id) => {
        const sb = getSupabaseClient();
        return sb ? readClientRecap(sb, id) : null;
      },
      flag: flagOn,
      setTimer: (fn, ms) => setTimeout(fn, ms),
      clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
      onChange: rerender,
    });
    handshake.current = h;
    void h.start();
    return () => {
      h.dispose();
      handshake.current = null;
    };
  }, [store, known, client]);

  useEffect(() => {
    handshake.current?.onReady(ready);
  });

  // The program learns the chat is up shortly after mount.
  useEffect(() => {
    if (!desktop) return;
    const t = setTimeout(() => invokeQuiet('vaxo_chat_ready'), READY_DELAY_MS);
    return () => clearTimeout(t);
  }, [desktop]);

  // Open once: the dialog, then the morph after two frames (or 120 ms at the latest).
  const recapReady = !!handshake.current?.recapReady;
  useEffect(() => {
    if (!store || !ready || !recapReady || opened.current) return;
    opened.current = true;
    store.open('widget');
    let done = false;
    const show = () => {
      if (done) return;
      done = true;
      setMorph('open');
    };
    let frame = requestAnimationFrame(() => (frame = requestAnimationFrame(show)));
    const fallback = setTimeout(show, MORPH_FALLBACK_MS);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(fallback);
      show();
    };
  }, [store, ready, recapReady]);

  // Closing after it was opened: back to the pill, then one close of the window.
  useEffect(() => {
    if (!store) return;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const off = store.subscribe(() => {
      if (!opened.current || closing.current || store.get().open) return;
      closing.current = true;
      setMorph('pill');
      timer = setTimeout(() => invokeQuiet('close_vaxo_chat'), CLOSE_DELAY_MS);
    });
    return () => {
      off();
      if (timer) clearTimeout(timer);
    };
  }, [store]);

  const d = strings.vaxo.dock;
  const time = formatDuration(clock.elapsedSeconds);
  return (
    <div className="vaxo-embedded">
      <div className="vaxo-morph" data-phase={morph}>
        <div className="vaxo-dialog-layer" aria-hidden={morph === 'pill' || undefined}>
          {ready && store ? (
            <AssistantRoot
              store={store}
              strings={strings.vaxo}
              embedded
              lead={
                <button type="button" className="vaxo-collapse" aria-label={d.collapse} title={d.collapse} onClick={() => store.close()}>
                  <Character mood="attention" size={28} />
                </button>
              }
              subLine={
                <>
                  <span className="vaxo-rec-dot" aria-hidden="true" />
                  <span className="vaxo-clock">{time}</span>
                  <span>{d.recording}</span>
                </>
              }
              navigate={navigateInMain}
              openLink={openAnswerLink}
              {...commandProps(strings.vaxoAssistant, locale, assistant?.actions, assistant?.supervise)}
              renderOther={(m) =>
                m.role === 'recap' && m.recap ? (
                  <RecapCard
                    recap={m.recap as ClientRecap}
                    strings={strings.vaxoAssistant.recap}
                    locale={locale}
                    ask={(q) => void store.send(q, 'suggestion')}
                    openNote={(id) => navigateInMain(`/sessions/${encodeURIComponent(id)}?tab=note`)}
                    openLink={openAnswerLink}
                    setDone={async (pointId, done) => {
                      const sb = getSupabaseClient();
                      return sb ? setPointDone(sb, pointId, done) : false;
                    }}
                  />
                ) : null
              }
            />
          ) : null}
        </div>
        <div className="vaxo-face-layer" aria-hidden="true">
          <span className="vaxo-face">
            <Character mood="attention" size={36} />
            {client ? <Avatar name={client.label} colorKey={client.id || client.label} picture={client.avatar || undefined} size={18} /> : null}
          </span>
          <span className="vaxo-clock">{time}</span>
          <LevelCanvas hidden={morph === 'open'} />
        </div>
      </div>
    </div>
  );
}
