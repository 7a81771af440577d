// The main window's page while a recording runs: client, points, plan, control bar and the stop.
import Head from 'next/head';
import { windowTitle } from '@/lib/routes';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useFlagOn } from '@/analytics/flags';
import { useLocale } from '@/i18n/useLocale';
import { methodologyName } from '@/i18n/methodologyNames';
import { announceClientsChanged, createClientQuick, fetchPickerClients, type PickerClient } from '@/features/clients';
import {
  dictationCapture,
  endAskDefaultAnswer,
  endAskNoLabel,
  endAskReason,
  endAskTitle,
  formatDuration,
  pauseRecording,
  resumeRecording,
  setRecordingClient,
  useActionController,
  useClockSnapshot,
  useEndAsk,
  useRecordingClient,
  type RecordingClient,
} from '@/features/recording';
import { ControlBar, PlanPoints, PointsList, SessionHeader, usePlan, type PlanSource } from '@/features/recordingView';
import { announcePointDone, nextSessionPreparation, onPointDone, planPoints, setPointDone, type NextSessionPrep } from '@/features/assistant';
import { ClientPickerDialog } from '@/features/noteReady';
import { useQuickStartChoice } from '@/features/quickStart';
import { onWindowDragRegion } from '@/features/frame';
import { NewAppointmentDialog, addDays, todayKey, type DateKey } from '@/features/schedule';
import { EmptyState } from '@/ui/EmptyState';
import { Button } from '@/ui/Button';
import { showToast } from '@/lib/toast';
import { ActiveSessionPicker } from './ActiveSessionPicker';
import { useRecordingDraft } from '../lib/useRecordingDraft';
import { useStopFlow } from '../lib/useStopFlow';
import { useIsDesktopShell } from '@/desktop/shell';
import { usePlannedEnd } from '../lib/usePlannedEnd';
import { useClientSchedule } from '../lib/useClientSchedule';
import { useTakenOnce } from '../lib/savedFor';
import { useRecordingStrip } from '../lib/recordingStrip';
import { RecordingAssistantCard, RecordingToastCard } from './AssistantCards';

export interface ActiveSessionPageProps {
  cloud: () => SupabaseClient | null;
  asPath: string;
  /** Replaces the address without a new history entry. */
  replace: (url: string) => void;
  /** Opens an address with a new history entry. */
  navigate: (url: string) => void;
  /** Takes the client quick start chose by itself for the recording that opened this page (once, short-lived). */
  takeAutoChosen?: () => string | null;
}

const toClient = (c: PickerClient): RecordingClient => ({ id: c.id, label: c.displayName, avatar: c.avatarUrl ?? '' });

const noAutoChoice = (): string | null => null;

export function ActiveSessionPage({ cloud, asPath, replace, navigate, takeAutoChosen = noAutoChoice }: ActiveSessionPageProps) {
  const { strings: s, locale } = useLocale();
  const a = s.activeSession;
  const quickStart = useFlagOn('vantor-quick-start');
  const ask = useFlagOn('vantor-ask');
  const assistantCardOn = ask && quickStart;
  const strip = useRecordingStrip(ask, s.vaxo.toasts.heldWhileRecording);
  const [pickerRequest, setPickerRequest] = useState(0);
  const desktop = useIsDesktopShell();
  const { client: programClient, ready } = useRecordingClient(12);
  const lookupDone = ready || !desktop;
  const [picked, setPicked] = useState<RecordingClient | null>(null);
  const client = picked ?? programClient;
  const autoChosenId = useTakenOnce(takeAutoChosen);
  const [assignmentFailed, setAssignmentFailed] = useState(false);
  const clock = useClockSnapshot();
  const actions = useActionController();
  useEffect(() => actions.setRealPaused(clock.paused), [actions, clock.paused]);
  const paused = actions.effectivePaused;
  const endAsk = useEndAsk('window');

  const defaultTitle = useCallback(
    () => `${a.title} ${new Intl.DateTimeFormat(locale, { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric' }).format(new Date())}`,
    [a.title, locale],
  );
  const draft = useRecordingDraft(defaultTitle);

  // ---- clients
  const [clients, setClients] = useState<PickerClient[] | null>(null);
  const [creating, setCreating] = useState(false);
  const loadClients = useCallback(() => {
    const sb = cloud();
    if (!sb) {
      setClients([]);
      return;
    }
    fetchPickerClients(sb)
      .then(setClients)
      .catch(() => setClients((c) => c ?? []));
  }, [cloud]);
  useEffect(loadClients, [loadClients]);

  const assign = useCallback(
    async (c: RecordingClient) => {
      setPicked(c);
      setAssignmentFailed(false);
      await setRecordingClient(c);
      if (!(await draft.writeClient(c))) {
        showToast({ key: 'active-session-assign-failed', color: 'critical', title: a.assignClientFailed });
        if (quickStart) setAssignmentFailed(true);
      }
    },
    [draft, a.assignClientFailed, quickStart],
  );

  const createClient = useCallback(
    async (name: string): Promise<PickerClient | null> => {
      const sb = cloud();
      if (creating || !sb) return null;
      setCreating(true);
      try {
        const made = await createClientQuick(sb, name);
        if (!made) return null;
        setClients((l) => [...(l ?? []).filter((x) => x.id !== made.id), made]);
        announceClientsChanged();
        if (quickStart) await assign(toClient(made));
        else void assign(toClient(made));
        return made;
      } finally {
        setCreating(false);
      }
    },
    [cloud, creating, assign, quickStart],
  );

  // ---- the client's plan, approaches and session number
  const [prep, setPrep] = useState<NextSessionPrep | null>(null);
  useEffect(() => {
    setPrep(null);
    const sb = cloud();
    if (!client?.id || !sb) return;
    let live = true;
    void nextSessionPreparation(sb, client.id)
      .catch(() => null)
      .then((p) => live && setPrep(p));
    return () => {
      live = false;
    };
  }, [cloud, client?.id]);
  const planSource = useMemo<PlanSource | null>(() => {
    const sb = cloud();
    if (!sb || !client?.id) return null;
    const id = client.id;
    return {
      load: async () => (await planPoints(sb, id, true)).map((p) => ({ id: p.id, text: p.text, doneAt: p.doneAt })),
      store: (pointId, done) => setPointDone(sb, pointId, done),
      broadcast: (pointId, doneAt) => announcePointDone({ pointId, doneAt }),
      subscribe: (cb) => onPointDone((p) => cb(p.pointId, p.doneAt)),
    };
  }, [cloud, client?.id]);
  const plan = usePlan(client?.id ?? null, planSource);
  const approaches = useMemo(
    () =>
      (prep?.methodologies ?? []).map((m) => {
        const named = methodologyName(s, locale, { slug: m.slug });
        // A row without a translated name still carries its own display name.
        return { id: m.id, label: named === m.slug && m.name?.trim() ? m.name : named };
      }),
    [prep, s, locale],
  );
  const activeApproach = draft.methodologyId ?? prep?.defaultMethodologyId ?? null;

  const schedule = useClientSchedule(cloud, client?.id ?? null, locale);
  // The next appointment is offered on the same weekday next week, at the current hour.
  const [booking, setBooking] = useState<{ dateKey: DateKey; startMin: number } | null>(null);
  const openBooking = () => setBooking({ dateKey: addDays(todayKey(), 7), startMin: new Date().getHours() * 60 });
  const bookingCloud = cloud();
  usePlannedEnd(cloud, client?.id ?? null, schedule.currentEndMs);

  // ---- stop
  const flow = useStopFlow({
    strings: s,
    quickStart,
    client,
    lookupDone,
    paused,
    assignmentFailed,
    autoChosenId,
    pickedHere: picked !== null,
    saveBeforeStop: draft.saveBeforeStop,
    replace,
    navigate,
    runAction: (name, fn) => actions.runAction(name, fn),
  });

  const togglePause = () => void actions.requestPauseToggle(pauseRecording, resumeRecording).catch(() => undefined);
  const { choice, fresh } = useQuickStartChoice(quickStart && lookupDone && !client, locale);
  const suggestionEntries = useMemo<PickerClient[]>(
    () => (fresh ? choice.suggestions.map((c) => ({ id: c.id, displayName: c.label, avatarUrl: c.avatar || null })) : []),
    [fresh, choice.suggestions],
  );

  const question = endAsk.question ? (
    <div className="vt-end-ask" role="group" aria-label={endAskTitle(endAsk.question, s)} data-testid="end-ask">
      <strong>{endAskTitle(endAsk.question, s)}</strong>
      <span className="vt-muted">{endAskReason(endAsk.question, s, locale)}</span>
      <Button
        size="small"
        onClick={() => {
          endAsk.answer('stop');
          flow.requestStop();
        }}
      >
        {s.tray.callEndedYes}
      </Button>
      <Button size="small" variant="ghost" onClick={() => endAsk.question && endAsk.answer(endAskDefaultAnswer(endAsk.question))}>
        {endAskNoLabel(endAsk.question, s)}
      </Button>
    </div>
  ) : null;

  const dragRegion = useRef<HTMLDivElement>(null);

  return (
    <div className="vt-active-session" data-testid="active-session">
      <Head>
        <title>{windowTitle(a.recording)}</title>
      </Head>
      <div ref={dragRegion} className="vt-drag-strip" onPointerDown={onWindowDragRegion} aria-hidden="true" />
      <div onPointerDown={onWindowDragRegion}>
        <SessionHeader
          client={client}
          lookupDone={lookupDone}
          clients={clients}
          suggestions={suggestionEntries}
          approaches={approaches}
          activeApproachId={activeApproach}
          sessionNumberLabel={prep ? a.sessionNumber(prep.sessionNumber) : null}
          scheduleEnabled={schedule.enabled && !!client}
          nextAppointment={schedule.nextLabel}
          onOpenSchedule={openBooking}
          onPickApproach={draft.pickMethodology}
          onAssign={(c) => void assign(toClient(c))}
          onCreateClient={async (name) => (await createClient(name)) !== null}
          loadClients={loadClients}
          createBusy={creating}
          texts={{
            ...a.header,
            otherClient: s.quickStart.otherClient,
            picker: {
              ...s.quickStart.picker,
              addAndRecord: a.addAndPickClient,
              addAndStartRecordingFor: a.addAndPickClientFor,
              startRecordingFor: a.pickClientFor,
              record: a.pickClient,
            },
          }}
        />
      </div>
      <label className="vt-session-title-field">
        <span className="vt-sr-only">{a.sessionTitleLabel}</span>
        <input
          value={draft.title}
          onChange={(e) => draft.setTitle(e.target.value)}
          onBlur={draft.saveTitle}
          aria-label={a.sessionTitleLabel}
          data-testid="session-title"
        />
      </label>
      {flow.diskWriteFailed ? (
        <div role="alert" data-testid="disk-write-failed">
          <EmptyState title={a.diskWriteFailedTitle} description={a.diskWriteFailedBody} />
        </div>
      ) : null}
      {flow.micSilent ? (
        <div role="alert" className="vt-warning" data-testid="mic-silent">
          <strong>{s.tray.micSilentTitle}</strong>
          <span>{s.tray.micSilentBody}</span>
        </div>
      ) : null}
      <div className="vt-active-columns">
        <PointsList
          points={draft.points}
          onChange={draft.setPoints}
          newId={draft.newPointId}
          capture={desktop ? dictationCapture : null}
          texts={{
            ...a.points,
            errors: { browser: a.points.errorBrowser, stt: a.points.errorStt, empty: a.points.errorEmpty },
          }}
        />
        <div className="vt-active-side">
          {assistantCardOn ? (
            <RecordingAssistantCard
              lookupDone={lookupDone}
              hasClient={!!client}
              host={strip}
              onSelectClient={() => setPickerRequest((n) => n + 1)}
              texts={{ selectClient: a.selectClient, dismiss: s.vaxo.toasts.dismiss }}
            />
          ) : null}
          <PlanPoints points={plan.points} onToggle={plan.toggle} texts={a.plan} />
        </div>
      </div>
      {strip && (!client || !assistantCardOn) ? <RecordingToastCard host={strip} texts={{ dismiss: s.vaxo.toasts.dismiss }} /> : null}
      <ControlBar
        elapsed={formatDuration(clock.elapsedSeconds)}
        paused={paused}
        busy={actions.isActionBusy}
        stopping={flow.stopping}
        onTogglePause={togglePause}
        onStop={flow.requestStop}
        question={question}
        texts={{ pause: a.pause, resume: a.resume, stop: a.stop, level: s.tray.levelLabel }}
      />
      {booking && client && bookingCloud && schedule.userId ? (
        <NewAppointmentDialog
          strings={s}
          locale={locale}
          client={bookingCloud}
          userId={schedule.userId}
          clientId={client.id}
          dateKey={booking.dateKey}
          startMin={booking.startMin}
          surface="active_session"
          onClose={() => setBooking(null)}
          onCreated={schedule.reload}
        />
      ) : null}
      <ActiveSessionPicker cloud={cloud} asPath={asPath} dropQuery={() => replace('/active-session')} onPicked={(c) => setPicked({ ...c, avatar: '' })}
        openRequest={pickerRequest}
      />
      <ClientPickerDialog
        active={flow.whoseOpen}
        title={s.quickStart.whoseSession}
        otherClientLabel={s.quickStart.otherClient}
        clients={clients ?? []}
        suggestions={suggestionEntries.map((c) => ({ client: c }))}
        strings={s.main.clientPicker}
        busy={creating}
        onPick={(c) => {
          void assign(toClient(c));
          flow.whoseChosen(toClient(c));
        }}
        onCreateClient={(name) =>
          void createClient(name).then((made) => {
            if (made) flow.whoseChosen(toClient(made));
          })
        }
        onDismiss={flow.whoseDismissed}
      />
    </div>
  );
}

