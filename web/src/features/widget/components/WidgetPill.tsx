import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { emit, invokeQuiet, isDesktopShell } from '@/desktop';
import { setFocus, startDragging } from '@/desktop/plugins/window';
import { useLocale } from '@/i18n/useLocale';
import type { Strings } from '@/i18n';
import {
  formatDuration,
  pauseRecording,
  resumeRecording,
  setRecordingClient,
  startErrorMessage,
  startRecording,
  stopRecording,
  latestRecordingDraftId,
  setDraftClient,
  useActionController,
  useCaptureLevel,
  useClockSnapshot,
  useRecordingClient,
  stopClicks,
  isFamily,
  type RecordingClient,
  endAskDefaultAnswer,
  endAskNoLabel,
  endAskReason,
  endAskTitle,
  useEndAsk,
} from '@/features/recording';
import { Avatar } from '@/ui/Avatar';
import { Digits, SuccessCheck } from '@/ui/Digits';
import {
  displayForm,
  overlayActive,
  sendAfterStopReport,
  type AfterStopReport,
  useAfterStopState,
} from '@/features/afterStop';
import {
  emitAttachStopped,
  emitOpenPicker,
  emitOpenStopped,
  emitReflect,
  emitShortAnswer,
  requestClientList,
  requestCreateClient,
  suggestionLabels,
  useQuickStartChoice,
} from '@/features/quickStart';
import { computeMood, hintTone, type Hint, type HintTone, type LocalFailure } from '../lib/mood';
import { useFaceGlyph, type FaceGlyph } from '../lib/faceGlyph';
import {
  useChatOpen,
  useDictationLevel,
  useHover,
  useMicSilent,
  useRecordingRunning,
  useWidgetGeneration,
  useWidgetSwitches,
} from '../lib/inputs';
import { dictationCapture, REFLECT_MAX_MS, splitPoints, type SpeechCapture } from '../lib/reflect';
import { pillWidthFor, type PillWidthMode } from '../lib/windowSize';
import { useWindowFit } from '../lib/useWindowFit';
import { WidgetClientPicker, type PickerView } from './WidgetClientPicker';
import { ControlSwap } from './ControlSwap';
import { RECAP_AFTER_OPEN_MS, RECAP_SHOWN_MS, recapTexts, useWidgetRecap } from '../lib/recap';

export const ASK_BUTTONS_AFTER_MS = 3_000;

function hintText(h: Hint, s: Strings): string {
  const t = s.tray;
  const map: Record<Hint, string> = {
    micSilent: t.vaxoMicSilent,
    stopFailed: t.stopFailed,
    pauseFailed: t.vaxoPauseFailed,
    resumeFailed: t.vaxoResumeFailed,
    uploadFailed: t.vaxoUploadFailed,
    saving: t.vaxoSaving,
    savingBackground: t.vaxoSavingBackground,
    savedLocal: t.vaxoSavedLocal,
    savingOffline: t.vaxoSavingOffline,
    savingSignedOut: t.vaxoSavingSignedOut,
    shortRecording: t.vaxoShortRecording,
    saved: t.savedTitle,
  };
  return map[h];
}

const REFLECT_PHASES = ['reflectAsk', 'reflecting', 'reflectSaved'];

export function WidgetPill({ capture = dictationCapture }: { capture?: SpeechCapture }) {
  const { strings: s, locale } = useLocale();
  const clock = useClockSnapshot();
  const level = useCaptureLevel();
  const { client: programClient, ready } = useRecordingClient(10);
  const flow = useAfterStopState();
  const actions = useActionController();
  const sw = useWidgetSwitches();
  const generation = useWidgetGeneration();
  const hover = useHover();
  const chatOpen = useChatOpen();
  const running = useRecordingRunning();
  const endAsk = useEndAsk('widget');

  const vaxo = sw.vaxoWidget === true;
  const quick = sw.quickStart === true;
  const speechAvailable = isDesktopShell();
  const reflectOn = quick && sw.dictation === true && speechAvailable;
  const faceShown = vaxo && !quick;

  const [failure, setFailure] = useState<LocalFailure>(null);
  const [stopSucceeded, setStopSucceeded] = useState(false);
  const [frozen, setFrozen] = useState<number | null>(null);
  const [answered, setAnswered] = useState<string | null>(null);
  const [assigned, setAssigned] = useState<RecordingClient | null>(null);
  const [startError, setStartError] = useState<string | null>(null);
  const [hiddenHint, setHiddenHint] = useState<Hint | null>(null);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [pickerView, setPickerView] = useState<PickerView>({ kind: 'full', clients: null });
  const [createBusy, setCreateBusy] = useState(false);
  const [askButtons, setAskButtons] = useState(false);
  const [reflectNow, setReflectNow] = useState(Date.now());

  const overlay = overlayActive(flow);
  const client = flow.phase === 'askClient' && assigned ? assigned : programClient;
  const report = useCallback((r: AfterStopReport) => sendAfterStopReport(r, generation ?? undefined), [generation]);
  const { choice, fresh, refresh } = useQuickStartChoice(quick && ready, locale);
  const freshSuggestions = useMemo(() => (fresh ? choice.suggestions : []), [fresh, choice.suggestions]);

  // The flow is told what this widget can ask, and again whenever that changes.
  useEffect(() => {
    if (generation === null || sw.vaxoWidget === null || sw.quickStart === null) return;
    void sendAfterStopReport({ type: 'configure', enabled: vaxo || quick, askClient: quick, reflect: reflectOn }, generation);
  }, [generation, sw.vaxoWidget, sw.quickStart, vaxo, quick, reflectOn]);

  useEffect(() => {
    if (reflectOn) void capture.prepare();
  }, [reflectOn, capture]);

  useEffect(() => actions.setRealPaused(clock.paused), [actions, clock.paused]);

  useEffect(() => {
    if (overlay && frozen === null) setFrozen(clock.elapsedSeconds);
  }, [overlay, frozen, clock.elapsedSeconds]);

  const micSilent = useMicSilent(vaxo && running === true && !clock.paused && !actions.actionBusy('stop') && !overlay);

  // ---- actions
  const stop = useCallback(async () => {
    await actions.runAction('stop', async () => {
      await report({ type: 'stoppedHere' });
      const stamp = await stopClicks.record();
      try {
        await stopRecording();
        if (vaxo) {
          setStopSucceeded(true);
          setFailure(null);
        }
      } catch {
        if (vaxo) {
          if (stamp.family) stopClicks.drop(stamp.family);
          setFailure('stop');
        }
      }
    });
  }, [actions, report, vaxo]);

  const togglePause = useCallback(async () => {
    const wasPaused = actions.effectivePaused;
    try {
      await actions.requestPauseToggle(pauseRecording, resumeRecording);
      if (vaxo) setFailure((f) => (f === 'pause' || f === 'resume' ? null : f));
    } catch {
      if (vaxo) setFailure(wasPaused ? 'resume' : 'pause');
    }
  }, [actions, vaxo]);

  const start = useCallback(async () => {
    setStartError(null);
    await actions.runAction('start', async () => {
      try {
        await startRecording(programClient, 'real', 'widget');
      } catch (e) {
        setStartError(startErrorMessage(e, s));
      }
    });
  }, [actions, programClient, s]);

  // ---- client picker
  const closePicker = useCallback(() => setPickerOpen(false), []);
  const pickerAllowed = quick && (!overlay || flow.phase === 'askClient');

  const openFullList = useCallback(async () => {
    setPickerView({ kind: 'full', clients: null });
    setPickerOpen(true);
    void setFocus().catch(() => undefined);
    const list = await requestClientList();
    if (list) {
      setPickerView({ kind: 'full', clients: list.map((c) => ({ id: c.id, displayName: c.label, avatarUrl: c.avatar || null })) });
      return;
    }
    setPickerOpen(false);
    if (flow.phase === 'askClient' && isFamily(flow.family)) {
      emitOpenStopped(flow.family, false);
      void report({ type: 'dismiss' });
    } else {
      invokeQuiet('reveal_main_window');
      void emit('vantor-menu-action', { action: 'navigate', path: '/active-session?pickClient=1' });
      emitOpenPicker();
    }
  }, [flow.phase, flow.family, report]);

  const togglePicker = useCallback(() => {
    if (pickerOpen) {
      setPickerOpen(false);
      return;
    }
    if (!pickerAllowed) return;
    const items = freshSuggestions.filter((c) => c.id !== client?.id);
    if (items.length === 0) void openFullList();
    else {
      setPickerView({ kind: 'short', items });
      setPickerOpen(true);
    }
  }, [pickerOpen, pickerAllowed, freshSuggestions, client?.id, openFullList]);

  const pick = useCallback(
    async (c: RecordingClient) => {
      setPickerOpen(false);
      if (flow.phase === 'askClient' && isFamily(flow.family)) {
        setAssigned(c);
        void report({ type: 'assigned', family: flow.family });
        emitAttachStopped(flow.family, c.id);
        return;
      }
      await setRecordingClient(c);
      const id = await latestRecordingDraftId();
      if (id) await setDraftClient(id, c).catch(() => undefined);
    },
    [flow.phase, flow.family, report],
  );

  const create = useCallback(
    async (name: string): Promise<boolean> => {
      setCreateBusy(true);
      try {
        const answer = await requestCreateClient(name);
        if (!answer) {
          void openFullList();
          return false;
        }
        if (!answer.client) return false;
        await pick(answer.client);
        return true;
      } finally {
        setCreateBusy(false);
      }
    },
    [openFullList, pick],
  );

  // The picker closes when the flow takes the pill (except for the client question) or a client is set.
  useEffect(() => {
    if (overlay && flow.phase !== 'askClient') setPickerOpen(false);
  }, [overlay, flow.phase]);
  useEffect(() => setPickerOpen(false), [programClient?.id]);
  useEffect(() => {
    if (pickerOpen && pickerView.kind === 'short' && pickerView.items.length === 0) void openFullList();
  }, [pickerOpen, pickerView, openFullList]);

  const pillRef = useRef<HTMLDivElement>(null);
  const pickerRef = useRef<HTMLDivElement>(null);
  const toggleRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (!pickerOpen) return;
    const onDown = (e: PointerEvent) => {
      const t = e.target as Node | null;
      if (t && (pickerRef.current?.contains(t) || toggleRef.current?.contains(t))) return;
      setPickerOpen(false);
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && pickerView.kind === 'short') setPickerOpen(false);
    };
    const onBlur = () => setPickerOpen(false);
    document.addEventListener('pointerdown', onDown);
    window.addEventListener('keydown', onKey);
    window.addEventListener('blur', onBlur);
    return () => {
      document.removeEventListener('pointerdown', onDown);
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('blur', onBlur);
    };
  }, [pickerOpen, pickerView.kind]);

  // ---- whose session: suggestions asked on entering, buttons when they come or after 3 s
  useEffect(() => {
    if (flow.phase !== 'askClient') {
      setAskButtons(false);
      return;
    }
    refresh();
    const t = setTimeout(() => setAskButtons(true), ASK_BUTTONS_AFTER_MS);
    return () => clearTimeout(t);
  }, [flow.phase, flow.family, refresh]);
  const askReady = askButtons || (fresh && flow.phase === 'askClient');

  const otherOrSelect = () => {
    if (pickerOpen) {
      setPickerOpen(false);
      return;
    }
    if (freshSuggestions.length === 0 && isFamily(flow.family)) {
      emitOpenStopped(flow.family, false);
      void report({ type: 'dismiss' });
      return;
    }
    void openFullList();
  };

  // ---- dictated thoughts
  const reflecting = flow.phase === 'reflecting';
  const dictLevel = useDictationLevel(reflecting);
  const finishing = useRef(false);
  const finishReflect = useCallback(async () => {
    if (finishing.current) return;
    finishing.current = true;
    try {
      const text = await capture.stop();
      const texts = splitPoints(text);
      if (texts.length > 0 && isFamily(flow.family)) {
        emitReflect({
          family: flow.family,
          texts,
          locale,
          ...(client?.id ? { clientId: client.id } : {}),
          ...(client?.label ? { clientName: client.label } : {}),
        });
      }
      await report({ type: 'reflectDone', ok: texts.length > 0 });
    } finally {
      finishing.current = false;
    }
  }, [capture, flow.family, locale, client, report]);
  useEffect(() => {
    if (!reflecting) return;
    const tick = setInterval(() => setReflectNow(Date.now()), 1000);
    const left = Math.max(0, flow.sinceMs + REFLECT_MAX_MS - Date.now());
    const end = setTimeout(() => void finishReflect(), left);
    return () => {
      clearInterval(tick);
      clearTimeout(end);
    };
  }, [reflecting, flow.sinceMs, finishReflect]);
  const startReflect = async () => {
    await report({ type: 'reflectStart' });
    if (!(await capture.start())) await report({ type: 'reflectDone', ok: false });
  };

  // ---- mood and hint
  const mood = computeMood({ flow, stopSucceeded: stopSucceeded && vaxo, paused: clock.paused, failure, micSilent });
  const questionUp = endAsk.question !== null || flow.phase === 'askClient' || flow.phase === 'attention' || REFLECT_PHASES.includes(flow.phase);
  // Without the assistant a hint needs the flow's display form, which only an enabled flow reaches.
  const hintAllowed = vaxo || displayForm(flow) !== null;
  const hint = mood.hint !== null && hintAllowed && !questionUp && hiddenHint !== mood.hint ? mood.hint : null;
  useEffect(() => {
    if (hiddenHint !== null && mood.hint !== hiddenHint) setHiddenHint(null);
  }, [mood.hint, hiddenHint]);
  const tone = hintTone(hint);
  const glyph = useFaceGlyph(tone);

  // The recap hint: once, when the pill has nothing else to say, for twelve seconds at most.
  const [openedAt] = useState(() => Date.now());
  const recap = useWidgetRecap(vaxo, client?.id ?? null, openedAt);
  const [recapState, setRecapState] = useState<'waiting' | 'shown' | 'done'>('waiting');
  const pillIdle = !hint && !questionUp && !overlay && !clock.paused && !actions.isActionBusy && running === true;
  useEffect(() => {
    if (recapState === 'shown' && !pillIdle) setRecapState('done');
    if (recapState !== 'waiting' || !recap || !pillIdle) return;
    const t = setTimeout(() => setRecapState('shown'), Math.max(0, openedAt + RECAP_AFTER_OPEN_MS - Date.now()));
    return () => clearTimeout(t);
  }, [recapState, recap, pillIdle, openedAt]);
  useEffect(() => {
    if (recapState !== 'shown') return;
    const t = setTimeout(() => setRecapState('done'), RECAP_SHOWN_MS);
    return () => clearTimeout(t);
  }, [recapState]);
  const showRecap = () => {
    if (!recap) return;
    if (sw.vaxoChat) invokeQuiet('toggle_vaxo_chat', { auto: false });
    else {
      invokeQuiet('reveal_main_window');
      void emit('vantor-menu-action', { action: 'navigate', path: `/sessions/${encodeURIComponent(recap.sessionId)}` });
    }
    setRecapState('done');
  };

  const shortAnswer = (save: boolean) => {
    if (!isFamily(flow.family) || answered === flow.family) return;
    setAnswered(flow.family);
    emitShortAnswer(flow.family, save);
  };

  // ---- pill contents, first match wins
  let body: ReactNode;
  let mode: PillWidthMode = 'normal';
  let spoken = '';
  if (flow.phase === 'reflectAsk') {
    mode = 'wide';
    spoken = s.quickStart.widgetReflectAsk;
    body = (
      <div className="vt-widget-question" role="group" data-testid="widget-reflect-ask">
        <span>{s.quickStart.widgetReflectAsk}</span>
        <button type="button" title={s.quickStart.widgetReflectMic} onClick={() => void startReflect()} data-testid="widget-reflect-start">
          {s.quickStart.callPillStart}
        </button>
        <button type="button" onClick={() => void report({ type: 'dismiss' })} data-testid="widget-reflect-later">
          {s.quickStart.widgetLater}
        </button>
      </div>
    );
  } else if (reflecting) {
    mode = 'wide';
    body = (
      <div className="vt-widget-live" data-testid="widget-reflecting">
        <span className="vt-widget-time">{formatDuration(Math.max(0, Math.floor((reflectNow - flow.sinceMs) / 1000)))}</span>
        <meter className="vt-widget-level" min={0} max={1} value={dictLevel} aria-label={s.tray.levelLabel} />
        <button type="button" onClick={() => void finishReflect()} data-testid="widget-reflect-done">
          {s.quickStart.reflectDone}
        </button>
      </div>
    );
  } else if (flow.phase === 'reflectSaved') {
    mode = 'wide';
    spoken = flow.queued ? s.quickStart.widgetReflectQueued : s.quickStart.widgetReflectSaved;
    body = (
      <div className="vt-widget-hint" data-tone="positive" data-testid="widget-reflect-saved">
        <SuccessCheck size={18} />
        <span>{spoken}</span>
      </div>
    );
  } else if (flow.phase === 'attention') {
    mode = 'fit';
    spoken = s.tray.vaxoShortRecording;
    body = (
      <div className="vt-widget-question" role="group">
        <span>{s.tray.vaxoShortRecording}</span>
        <button type="button" onClick={() => shortAnswer(true)} data-testid="widget-short-save">
          {s.activeSession.shortRecordingSave}
        </button>
        <button type="button" onClick={() => shortAnswer(false)} data-testid="widget-short-delete">
          {s.activeSession.shortRecordingDelete}
        </button>
      </div>
    );
  } else if (flow.phase === 'askClient') {
    mode = 'fit';
    spoken = s.quickStart.whoseSession;
    const shown = freshSuggestions.slice(0, 2);
    const labels = suggestionLabels(shown);
    body = (
      <div className="vt-widget-question" role="group" data-testid="widget-ask-client">
        <span>{s.quickStart.whoseSession}</span>
        {askReady && shown.length > 0
          ? shown.map((c, i) => (
              <button key={c.id} type="button" onClick={() => void pick(c)} data-testid="widget-ask-suggestion">
                {labels[i]}
              </button>
            ))
          : null}
        {askReady ? (
          <button type="button" className={shown.length > 0 ? 'vt-ghost' : 'vt-primary'} onClick={otherOrSelect} data-testid="widget-ask-other">
            {shown.length > 0 ? s.quickStart.widgetOther : s.activeSession.pickClient}
          </button>
        ) : null}
      </div>
    );
  } else if (endAsk.question && !overlay) {
    mode = 'fit';
    const q = endAsk.question;
    const reason = endAskReason(q, s, locale);
    spoken = `${endAskTitle(q, s)} ${reason}`;
    body = (
      <div className="vt-widget-question" role="group" title={reason} data-testid="widget-end-ask">
        <span>{endAskTitle(q, s)}</span>
        <span className="vt-sr-only">{reason}</span>
        <button
          type="button"
          className="vt-primary"
          title={s.tray.callEndedStop}
          onClick={() => {
            endAsk.answer('stop');
            void stop();
          }}
          data-testid="widget-end-ask-yes"
        >
          {s.tray.callEndedYes}
        </button>
        <button type="button" onClick={() => endAsk.answer(endAskDefaultAnswer(q))} data-testid="widget-end-ask-no">
          {endAskNoLabel(q, s)}
        </button>
      </div>
    );
  } else if (hint) {
    mode = 'wide';
    spoken = hintText(hint, s);
    body = (
      <div className="vt-widget-hint" data-tone={tone} data-hint={hint} data-testid="widget-hint">
        <span>{hintText(hint, s)}</span>
        {mood.retry && !overlay ? (
          <button type="button" onClick={() => void (mood.retry === 'stop' ? stop() : togglePause())}>
            {s.recordingBackground.retry}
          </button>
        ) : null}
        {flow.phase !== 'saving' ? (
          <button
            type="button"
            aria-label={s.tray.dismissHint}
            onClick={() => {
              if (overlay) void report({ type: 'dismiss' });
              else {
                setHiddenHint(hint);
                setFailure(null);
              }
            }}
          >
            ×
          </button>
        ) : null}
      </div>
    );
  } else if (recapState === 'shown' && recap) {
    mode = 'wide';
    const r = recapTexts(recap, s, locale);
    spoken = `${r.title}. ${r.line}`;
    body = (
      <div className="vt-widget-hint" data-testid="widget-recap">
        <span>
          <strong>{r.title}</strong> <span>{r.line}</span>
        </span>
        <button type="button" onClick={showRecap} data-testid="widget-recap-show">
          {s.tray.vaxoRecapShow}
        </button>
        <button type="button" aria-label={s.tray.dismissHint} onClick={() => setRecapState('done')}>
          ×
        </button>
      </div>
    );
  } else if (running === false && !overlay) {
    body = (
      <div className="vt-widget-live">
        <button
          type="button"
          className="vt-primary"
          disabled={actions.isActionBusy}
          onClick={() => void start()}
          data-testid="widget-start-recording"
        >
          {s.quickStart.widgetStart}
        </button>
        {startError ? (
          <span className="vt-widget-error" role="alert">
            {startError}
          </span>
        ) : null}
      </div>
    );
  } else {
    const seconds = overlay && frozen !== null ? frozen : clock.elapsedSeconds;
    const controlsShown = actions.effectivePaused || hover;
    const busy = actions.isActionBusy || overlay;
    body = (
      <div className="vt-widget-live">
        <span className="vt-widget-time">
          <Digits value={formatDuration(seconds)} testId="widget-time" />
        </span>
        <ControlSwap showing={controlsShown ? 'controls' : 'wave'}>
          {controlsShown ? (
            <>
              <button type="button" disabled={busy} onClick={() => void togglePause()} data-testid="widget-pause">
                {actions.effectivePaused ? s.tray.resumeRecording : s.tray.pauseRecording}
              </button>
              <button type="button" disabled={busy} onClick={() => void stop()} data-testid="widget-stop-recording">
                {s.tray.stopRecording}
              </button>
            </>
          ) : (
            <meter className="vt-widget-level" data-testid="widget-level" aria-label={s.tray.levelLabel} min={0} max={1} value={level} data-level={level.toFixed(2)} />
          )}
        </ControlSwap>
      </div>
    );
  }

  // ---- leading element
  let leading: ReactNode;
  if (quick && ready && !overlay) {
    leading = (
      <button
        ref={toggleRef}
        type="button"
        className="vt-widget-avatar-button"
        aria-label={client ? s.quickStart.changeClientAria(client.label) : s.quickStart.pickClientAria}
        aria-expanded={pickerOpen}
        onClick={togglePicker}
        data-testid="widget-client-toggle"
      >
        {client ? <Avatar colorKey={client.id} name={client.label} size={32} picture={client.avatar || null} /> : <span className="vt-avatar vt-avatar-empty" />}
      </button>
    );
  } else if (faceShown) {
    leading = (
      <FaceButton
        emotion={mood.emotion}
        tone={tone}
        glyph={glyph}
        onOpen={() => {
          if (sw.vaxoChat) invokeQuiet('toggle_vaxo_chat', { auto: false });
          else {
            invokeQuiet('reveal_main_window');
            if (client) void emit('vantor-menu-action', { action: 'open_client', clientId: client.id });
          }
        }}
      >
        {client ? <Avatar colorKey={client.id} name={client.label} size={16} picture={client.avatar || null} className="vt-face-badge" /> : null}
      </FaceButton>
    );
  } else if (client) {
    leading = <Avatar colorKey={client.id} name={client.label} size={32} picture={client.avatar || null} />;
  } else {
    leading = <span className="vt-avatar vt-avatar-empty" data-pulse={quick && !ready ? 'true' : undefined} />;
  }

  const fitMode = mode;
  const repaint = useWindowFit(pillRef, pickerRef, fitMode, pickerOpen);

  return (
    <div className="vt-widget-stack" style={{ opacity: chatOpen ? 0 : 1 }} data-repaint={repaint}>
      <div
        ref={pillRef}
        className="vt-widget"
        data-phase={flow.phase}
        data-tone={tone}
        data-width={fitMode}
        data-testid="widget-pill"
        style={fitMode === 'fit' ? { width: 'auto' } : { width: pillWidthFor(fitMode) }}
      >
        <span className="vt-widget-lead" data-reflect-check={flow.phase === 'reflectSaved' || undefined}>
          {leading}
        </span>
        {/* The pill has no room for the name beside the clock and the wave; the avatar shows who it is. */}
        <span className="vt-sr-only" data-testid="widget-client">
          {client?.label ?? ''}
        </span>
        {body}
        <span className="vt-sr-only" aria-live="polite">
          {spoken}
        </span>
      </div>
      {pickerOpen ? (
        <WidgetClientPicker
          ref={pickerRef}
          view={pickerView}
          strings={s}
          currentClientId={client?.id ?? null}
          createBusy={createBusy}
          onPick={(c) => void pick(c)}
          onOther={() => void openFullList()}
          onCreate={create}
          onEscape={closePicker}
        />
      ) : null}
    </div>
  );
}

const DRAG_FROM_PX = 4;

/** The assistant's face: a click opens, a press that moves 4 px drags the window. */
function FaceButton({
  emotion,
  tone,
  glyph,
  onOpen,
  children,
}: {
  emotion: string;
  tone: HintTone;
  glyph: FaceGlyph;
  onOpen: () => void;
  children?: ReactNode;
}) {
  const press = useRef<{ x: number; y: number; dragging: boolean } | null>(null);
  return (
    <button
      type="button"
      className="vt-widget-face"
      data-emotion={emotion}
      data-tone={tone}
      data-glyph={glyph ?? undefined}
      data-testid="widget-face"
      onPointerDown={(e) => {
        press.current = { x: e.clientX, y: e.clientY, dragging: false };
      }}
      onPointerMove={(e) => {
        const p = press.current;
        if (!p || p.dragging || e.buttons !== 1) return;
        if (Math.hypot(e.clientX - p.x, e.clientY - p.y) >= DRAG_FROM_PX) {
          p.dragging = true;
          void startDragging().catch(() => undefined);
        }
      }}
      onPointerUp={() => {
        const p = press.current;
        press.current = null;
        if (p && !p.dragging) onOpen();
      }}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          onOpen();
        }
      }}
    >
      <span className="vt-face-eyes" aria-hidden="true">
        {glyph === 'check' ? '✓' : glyph === 'cross' ? '✕' : null}
      </span>
      {children}
    </button>
  );
}

