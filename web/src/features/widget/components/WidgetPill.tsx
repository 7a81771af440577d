import { useCallback, useEffect, useState } from 'react';
import { emit, invokeOr, listen } from '../../../desktop';
import { useLocale } from '../../../i18n/useLocale';
import type { Strings } from '../../../i18n';
import { formatDuration } from '../../recording/lib/clock';
import { pauseRecording, resumeRecording, stopRecording } from '../../recording/lib/control';
import { useActionController, useCaptureLevel, useClockSnapshot, useRecordingClient } from '../../recording/lib/hooks';
import { stopClicks } from '../../recording/lib/stopClicks';
import { isFamily } from '../../recording/lib/family';
import { overlayActive, sendAfterStopReport } from '../../afterStop/lib/state';
import { useAfterStopState } from '../../afterStop/lib/useAfterStopState';
import { computeMood, hintTone, type Hint, type LocalFailure } from '../lib/mood';

const FLAG_EVENTS = {
  vaxoWidget: 'vantor-vaxo-widget-flag',
  quickStart: 'vantor-quick-start-widget-flag',
} as const;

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

/** The two switches the main window sends; null until it answered. */
function useWidgetSwitches(): { vaxoWidget: boolean | null; quickStart: boolean | null } {
  const [vaxoWidget, setVaxo] = useState<boolean | null>(null);
  const [quickStart, setQuick] = useState<boolean | null>(null);
  useEffect(() => {
    const a = listen<unknown>(FLAG_EVENTS.vaxoWidget, (p) => setVaxo(p === true));
    const b = listen<unknown>(FLAG_EVENTS.quickStart, (p) => setQuick(p === true));
    const t = setTimeout(() => void emit('vantor-vaxo-widget-flag-request', null), 0);
    return () => {
      clearTimeout(t);
      a();
      b();
    };
  }, []);
  return { vaxoWidget, quickStart };
}

export function WidgetPill() {
  const { strings: s } = useLocale();
  const clock = useClockSnapshot();
  const level = useCaptureLevel();
  const { client } = useRecordingClient();
  const flow = useAfterStopState();
  const actions = useActionController();
  const switches = useWidgetSwitches();
  const [generation, setGeneration] = useState<number | null>(null);
  const [failure, setFailure] = useState<LocalFailure>(null);
  const [stopSucceeded, setStopSucceeded] = useState(false);
  const [hover, setHover] = useState(false);
  const [frozen, setFrozen] = useState<number | null>(null);
  const [answered, setAnswered] = useState<string | null>(null);

  useEffect(() => {
    void invokeOr<unknown>('widget_generation', undefined, null).then((g) => {
      if (typeof g === 'number' && g > 0) setGeneration(g);
    });
  }, []);

  useEffect(() => actions.setRealPaused(clock.paused), [actions, clock.paused]);

  const vaxo = switches.vaxoWidget;
  const quick = switches.quickStart;
  useEffect(() => {
    if (generation === null || vaxo === null || quick === null) return;
    void sendAfterStopReport({ type: 'configure', enabled: vaxo || quick, askClient: quick, reflect: false }, generation);
  }, [generation, vaxo, quick]);

  useEffect(
    () =>
      listen<unknown>('widget-hover', (p) => {
        if (p === true) setHover(true);
        else setTimeout(() => setHover(false), 130);
      }),
    [],
  );

  const overlay = overlayActive(flow);
  useEffect(() => {
    if (overlay && frozen === null) setFrozen(clock.elapsedSeconds);
  }, [overlay, frozen, clock.elapsedSeconds]);

  const stop = useCallback(async () => {
    await actions.runAction('stop', async () => {
      await sendAfterStopReport({ type: 'stoppedHere' }, generation ?? undefined);
      const stamp = await stopClicks.record();
      try {
        await stopRecording();
        setStopSucceeded(true);
        setFailure(null);
      } catch {
        if (stamp.family) stopClicks.drop(stamp.family);
        if (vaxo) setFailure('stop');
      }
    });
  }, [actions, generation, vaxo]);

  const togglePause = useCallback(async () => {
    const wasPaused = actions.effectivePaused;
    try {
      await actions.requestPauseToggle(pauseRecording, resumeRecording);
      setFailure((f) => (f === 'pause' || f === 'resume' ? null : f));
    } catch {
      if (vaxo) setFailure(wasPaused ? 'resume' : 'pause');
    }
  }, [actions, vaxo]);

  const mood = computeMood({ flow, stopSucceeded: stopSucceeded && !!vaxo, paused: clock.paused, failure, micSilent: false });
  const showHint = mood.hint !== null && flow.phase !== 'attention' && flow.phase !== 'askClient' && (vaxo || overlay);
  const tone = hintTone(mood.hint);
  const seconds = overlay && frozen !== null ? frozen : clock.elapsedSeconds;
  const controlsShown = clock.paused || hover;
  const busy = actions.isActionBusy || overlay;

  const shortAnswer = (save: boolean) => {
    if (!flow.family || !isFamily(flow.family) || answered === flow.family) return;
    setAnswered(flow.family);
    void emit('vantor-quick-start-widget-short', { family: flow.family, save });
  };

  let body;
  if (flow.phase === 'attention') {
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
  } else if (showHint && mood.hint) {
    body = (
      <div className="vt-widget-hint" data-tone={tone} data-hint={mood.hint} data-testid="widget-hint">
        <span>{hintText(mood.hint, s)}</span>
        {mood.retry && !overlay ? (
          <button type="button" onClick={() => void (mood.retry === 'stop' ? stop() : togglePause())}>
            {s.recordingBackground.retry}
          </button>
        ) : null}
        {flow.phase !== 'saving' ? (
          <button
            type="button"
            aria-label={s.tray.dismissHint}
            onClick={() => (overlay ? void sendAfterStopReport({ type: 'dismiss' }, generation ?? undefined) : setFailure(null))}
          >
            ×
          </button>
        ) : null}
      </div>
    );
  } else {
    body = (
      <div className="vt-widget-live">
        <span className="vt-widget-time" data-testid="widget-time">
          {formatDuration(seconds)}
        </span>
        {controlsShown ? null : (
        <meter
          className="vt-widget-level"
          data-testid="widget-level"
          aria-label={s.tray.levelLabel}
          min={0}
          max={1}
          value={level}
          data-level={level.toFixed(2)}
        />
        )}
        {controlsShown ? (
          <>
            <button type="button" disabled={busy} onClick={() => void togglePause()} data-testid="widget-pause">
              {actions.effectivePaused ? s.tray.resumeRecording : s.tray.pauseRecording}
            </button>
            <button type="button" disabled={busy} onClick={() => void stop()} data-testid="widget-stop">
              {s.tray.stopRecording}
            </button>
          </>
        ) : null}
      </div>
    );
  }

  return (
    <div className="vt-widget" data-phase={flow.phase} data-tone={tone} data-testid="widget-pill">
      <span className="vt-widget-client" data-testid="widget-client">
        {client?.label ?? ''}
      </span>
      {body}
      <span className="vt-sr-only" aria-live="polite">
        {showHint && mood.hint ? hintText(mood.hint, s) : flow.phase === 'attention' ? s.tray.vaxoShortRecording : ''}
      </span>
    </div>
  );
}
