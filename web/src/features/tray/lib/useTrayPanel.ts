// The tray panel's behaviour: capture events, the low-memory snapshot, starts, stop, pause and permissions.
import { useCallback, useEffect, useRef, useState } from 'react';
import { emit, errorText, invokeOr, invokeQuiet, listen } from '@/desktop';
import { hide } from '@/desktop/plugins/window';
import { perfFlag } from '@/desktop/perfFlags';
import { track } from '@/analytics';
import {
  captureLineText,
  listDraftViews,
  pauseRecording,
  resumeRecording,
  startRecording,
  stopClicks,
  stopRecording,
  toRecordingClient,
  useActionController,
  type DraftView,
} from '@/features/recording';
import { fixPermission, missingRecordingPermission, useRecheckOnReturn, type RecordingPermission } from '@/features/permissions';
import { useAfterStopState } from '@/features/afterStop';
import { INITIAL_PANEL, applyCaptureLine, applySnapshot, panelBusy, parseSnapshot, type PanelState, type PendingStart } from './panelState';

export interface TrayPanel {
  state: PanelState;
  busy: boolean;
  starting: boolean;
  stopping: boolean;
  fixing: boolean;
  drafts: DraftView[];
  paused: boolean;
  start: (c: PendingStart) => Promise<void>;
  stop: () => Promise<void>;
  togglePause: () => void;
  fixPermission: () => Promise<void>;
  back: () => void;
  newRecording: () => void;
  hidePanel: () => void;
  revealMain: () => void;
}

export function useTrayPanel(): TrayPanel {
  const [state, setState] = useState<PanelState>(INITIAL_PANEL);
  const stateRef = useRef(state);
  stateRef.current = state;
  const [drafts, setDrafts] = useState<DraftView[]>([]);
  const [stopping, setStopping] = useState(false);
  const [fixing, setFixing] = useState(false);
  const stoppingRef = useRef(false);
  const actions = useActionController();
  const flow = useAfterStopState();
  const flowRef = useRef(flow);
  flowRef.current = flow;

  const hidePanel = useCallback(() => void hide().catch(() => undefined), []);
  const revealMain = useCallback(() => invokeQuiet('reveal_main_window'), []);

  // Capture lines are the panel's main source of truth.
  useEffect(() => {
    const offs = [
      listen<unknown>('vantor-capture-event', (p) => {
        const line = captureLineText(p);
        if (line !== null) setState((s) => applyCaptureLine(s, line));
      }),
      listen<unknown>('vantor-recording-client', (p) => setState((s) => ({ ...s, client: toRecordingClient(p) }))),
    ];
    return () => offs.forEach((o) => o());
  }, []);

  // A panel made on demand learns what it missed from the tray status.
  useEffect(() => {
    if (!perfFlag('vantor-perf-lowmem')) return;
    let live = true;
    void invokeOr<unknown>('tray_panel_snapshot', undefined, null).then((v) => {
      if (live) setState((s) => applySnapshot(s, parseSnapshot(v)));
    });
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    void listDraftViews().then((d) => live && setDrafts(d));
    return () => {
      live = false;
    };
  }, [state.draftsReads]);
  useEffect(() => {
    const onFocus = () => void listDraftViews().then(setDrafts);
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, []);

  const inFlight = stopping || fixing || actions.isActionBusy;
  const busy = panelBusy(state, inFlight);
  const busyRef = useRef<boolean | null>(null);
  useEffect(() => {
    if (!perfFlag('vantor-perf-lowmem') || busyRef.current === busy) return;
    busyRef.current = busy;
    void emit('vantor-tray-panel-busy', busy).catch(() => undefined);
  }, [busy]);

  // "Saved" lasts a moment: the main window comes up when nothing else shows the result, and the panel goes.
  useEffect(() => {
    if (state.phase !== 'saved') return;
    if (flowRef.current.phase === 'hidden') revealMain();
    hidePanel();
    setState((s) => (s.phase === 'saved' ? { ...s, phase: 'idle' } : s));
  }, [state.phase, hidePanel, revealMain]);

  const showMissing = useCallback((kind: RecordingPermission, status: PanelState['permissionStatus'], pending: PendingStart | null) => {
    setState((s) => ({ ...s, phase: 'idle', error: kind === 'microphone' ? 'microphone' : 'screen', permissionStatus: status, pending }));
  }, []);

  const start = useCallback(
    async (c: PendingStart) => {
      setState((s) => ({ ...s, error: null }));
      const missing = await missingRecordingPermission();
      if (missing) {
        track('record_blocked_missing_permission', { kind: missing.kind, surface: 'tray' });
        showMissing(missing.kind, missing.status, c);
        return;
      }
      setState((s) => ({ ...s, phase: 'starting', pending: null }));
      try {
        await startRecording({ id: c.id, label: c.displayName, avatar: c.avatarUrl ?? '' }, 'real', 'tray');
      } catch (e) {
        const already = errorText(e).includes('already_recording');
        setState((s) => ({ ...s, phase: 'idle', error: already ? 'alreadyRecording' : 'generic' }));
      }
    },
    [showMissing],
  );

  const afterCheck = useCallback(
    (still: { kind: RecordingPermission; status: PanelState['permissionStatus'] } | null) => {
      const pending = stateRef.current.pending;
      if (still) {
        showMissing(still.kind, still.status, pending);
        return;
      }
      setState((s) => ({ ...s, error: null, pending: null }));
      if (pending) void start(pending);
    },
    [showMissing, start],
  );

  const fix = useCallback(async () => {
    const s = stateRef.current;
    if (fixing || (s.error !== 'microphone' && s.error !== 'screen')) return;
    setFixing(true);
    try {
      afterCheck(await fixPermission({ kind: s.error, status: s.permissionStatus ?? 'unknown' }, 'record_gate'));
    } finally {
      setFixing(false);
    }
  }, [fixing, afterCheck]);

  const permissionShown = state.error === 'microphone' || state.error === 'screen';
  useRecheckOnReturn(permissionShown && !fixing, () => void missingRecordingPermission().then(afterCheck));

  const stop = useCallback(async () => {
    if (stoppingRef.current) return;
    stoppingRef.current = true;
    setStopping(true);
    try {
      const stamp = await stopClicks.record();
      setState((s) => ({ ...s, error: null }));
      try {
        await stopRecording();
      } catch {
        if (stamp.family) stopClicks.drop(stamp.family);
        setState((s) => ({ ...s, error: 'stopFailed' }));
      }
    } finally {
      stoppingRef.current = false;
      setStopping(false);
    }
  }, []);

  useEffect(() => actions.setRealPaused(false), [actions]);
  useEffect(
    () =>
      listen<unknown>('vantor-capture-event', (p) => {
        const line = captureLineText(p);
        if (line === 'STATUS paused') actions.setRealPaused(true);
        else if (line === 'STATUS resumed' || (line !== null && line.startsWith('STATUS recording'))) actions.setRealPaused(false);
      }),
    [actions],
  );
  const togglePause = useCallback(() => {
    void actions.requestPauseToggle(pauseRecording, resumeRecording).catch(() => undefined);
  }, [actions]);

  const back = useCallback(() => setState((s) => ({ ...s, error: null, pending: null })), []);
  const newRecording = useCallback(() => setState((s) => ({ ...s, phase: 'idle', screenInterrupted: false })), []);

  return {
    state,
    busy,
    starting: state.phase === 'starting',
    stopping,
    fixing,
    drafts,
    paused: actions.effectivePaused,
    start,
    stop,
    togglePause,
    fixPermission: fix,
    back,
    newRecording,
    hidePanel,
    revealMain,
  };
}
