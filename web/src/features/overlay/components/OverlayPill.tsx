// The meeting overlay's pill: the call question with a client to record for, and the follow-up questions.
import Head from 'next/head';
import { windowTitle } from '@/lib/routes';
import { useCallback, useEffect, useMemo, useRef, useState, type PointerEvent } from 'react';
import { X } from 'lucide-react';
import { errorText, invokeOr, invokeQuiet, isDesktopShell, listen } from '@/desktop';
import { setFocus, startDragging } from '@/desktop/plugins/window';
import { track } from '@/analytics';
import { useFlagOn } from '@/analytics/flags';
import { useLocale } from '@/i18n/useLocale';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/ui/Tooltip';
import { RecordingPicker, startRecording, type PickerEntry } from '@/features/recording';
import { announceClientsChanged, createClientQuick, useSurfaceClients, type PickerClient } from '@/features/clients';
import { canPromptPermission, fixPermission, missingRecordingPermission, useRecheckOnReturn, type MissingPermission } from '@/features/permissions';
import { useQuickStartChoice } from '@/features/quickStart';
import { WindowResizer, bridgeWindowOps } from '@/features/widget';
import { LEAVE_MS, overlayWindowSize, parseDetection, questionOf, type Detection } from '../lib/detection';
import { useNudges } from '../lib/useNudges';
import { usePositionSaver } from '../lib/usePositionSaver';

export const OVERLAY_CLIENTS_PREFIX = 'vantor:overlay-clients:v1:';
type ListMode = 'closed' | 'short' | 'full';

function useDetection(): [Detection | null, (d: Detection | null) => void] {
  const [detection, setDetection] = useState<Detection | null>(null);
  useEffect(() => {
    let live = true;
    const off = listen<unknown>('vantor-meeting-detected', (p) => live && setDetection(parseDetection(p)));
    void invokeOr<unknown>('get_detected_meeting', undefined, null).then((v) => {
      if (live) setDetection((d) => d ?? parseDetection(v));
    });
    return () => {
      live = false;
      off();
    };
  }, []);
  return [detection, setDetection];
}

export function OverlayPill() {
  const { strings: s, locale } = useLocale();
  const m = s.meetingOverlay;
  const quickStart = useFlagOn('vantor-quick-start');
  const [detection, setDetection] = useDetection();
  const sourceKey = detection?.sourceKey ?? 'generic';
  const list = useSurfaceClients(OVERLAY_CLIENTS_PREFIX);
  const { choice, fresh } = useQuickStartChoice(list.signedIn === true, locale);
  const suggestions = useMemo(() => (fresh ? choice.suggestions : []), [fresh, choice.suggestions]);
  const [chosen, setChosen] = useState<PickerClient | null>(null);
  const [mode, setMode] = useState<ListMode>('closed');
  const [starting, setStarting] = useState(false);
  const [creating, setCreating] = useState(false);
  const [leaving, setLeaving] = useState(false);
  const leavingRef = useRef(false);
  const [issue, setIssue] = useState<MissingPermission | null>(null);
  const [fixing, setFixing] = useState(false);
  const pendingStart = useRef<PickerClient | null>(null);

  // The first detection is counted once.
  const shownOnce = useRef(false);
  useEffect(() => {
    if (!detection || shownOnce.current) return;
    shownOnce.current = true;
    track('meeting_overlay_shown', { source_key: detection.sourceKey });
  }, [detection]);

  // One suggestion is chosen for the therapist, once.
  const autoChosen = useRef(false);
  useEffect(() => {
    if (autoChosen.current || suggestions.length !== 1) return;
    autoChosen.current = true;
    const c = suggestions[0];
    setChosen({ id: c.id, displayName: c.label, avatarUrl: c.avatar || null });
  }, [suggestions]);

  /** Every answer that ends the overlay plays the leave animation first, once. */
  const leave = useCallback((then: () => void) => {
    if (leavingRef.current) return;
    leavingRef.current = true;
    setLeaving(true);
    setTimeout(then, LEAVE_MS);
  }, []);

  const question = questionOf(detection);
  const dismiss = useCallback(() => {
    if (leavingRef.current) return;
    track('meeting_overlay_dismissed', { source_key: sourceKey, ended_prompt: question === 'ended' });
    leave(() => invokeQuiet('close_meeting_overlay'));
  }, [leave, sourceKey, question]);

  const runStart = useCallback(
    async (client: PickerClient | null) => {
      if (starting) return;
      setStarting(true);
      try {
        const missing = await missingRecordingPermission();
        if (missing) {
          track('record_blocked_missing_permission', { kind: missing.kind, surface: 'meeting_overlay' });
          pendingStart.current = client;
          setIssue(missing);
          return;
        }
        try {
          await startRecording(client ? { id: client.id, label: client.displayName, avatar: client.avatarUrl ?? '' } : null, 'real', 'meeting_overlay');
        } catch (e) {
          if (!errorText(e).includes('already_recording')) return;
        }
        leave(() => invokeQuiet('dismiss_meeting_overlay'));
      } finally {
        setStarting(false);
      }
    },
    [starting, leave],
  );

  const onStart = () => {
    if (chosen || quickStart) void runStart(chosen);
    else setMode(suggestions.length > 0 ? 'short' : 'full');
  };

  const afterCheck = useCallback(
    (still: MissingPermission | null) => {
      setIssue(still);
      if (!still) void runStart(pendingStart.current);
    },
    [runStart],
  );
  const fix = async () => {
    if (!issue || fixing) return;
    setFixing(true);
    try {
      afterCheck(await fixPermission(issue, 'meeting_overlay'));
    } finally {
      setFixing(false);
    }
  };
  useRecheckOnReturn(issue !== null && !fixing, () => void missingRecordingPermission().then(afterCheck));

  const answerMute = (mute: boolean) => {
    track(mute ? 'meeting_overlay_source_muted' : 'meeting_overlay_mute_declined', { source_key: sourceKey });
    leave(() => invokeQuiet('answer_meeting_mute_ask', { mute }));
  };
  const answerEnded = (ended: boolean) => {
    track('meeting_overlay_ended_answered', { source_key: sourceKey, ended });
    if (ended) leave(() => invokeQuiet('answer_meeting_ended', { ended: true }));
    else {
      setDetection(detection ? { ...detection, ended: false } : null);
      invokeQuiet('answer_meeting_ended', { ended: false });
    }
  };

  const nudging = list.signedIn === true && !issue && question === null && !starting && mode === 'closed' && !leaving && detection !== null;
  const nudges = useNudges(nudging, chosen?.id ?? '', dismiss);

  // Escape closes an open list first, then dismisses.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      if (mode !== 'closed') setMode('closed');
      else dismiss();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [mode, dismiss]);

  // While the list is open the window holds the focus; losing it closes the list.
  useEffect(() => {
    if (mode === 'closed') return;
    setFocus().catch(() => undefined);
    const onBlur = () => setMode('closed');
    window.addEventListener('blur', onBlur);
    return () => window.removeEventListener('blur', onBlur);
  }, [mode]);

  // The window wraps the content, keeping its top-right corner.
  const box = useRef<HTMLDivElement>(null);
  const resizer = useRef<WindowResizer | null>(null);
  useEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver !== 'function' || !isDesktopShell()) return;
    resizer.current ??= new WindowResizer(bridgeWindowOps);
    const fit = () => void resizer.current?.request(overlayWindowSize({ width: el.offsetWidth, height: el.offsetHeight }));
    const ro = new ResizeObserver(fit);
    ro.observe(el);
    fit();
    return () => ro.disconnect();
  }, []);

  const watchPosition = usePositionSaver();
  const onPointerDown = (e: PointerEvent<HTMLDivElement>) => {
    if (e.button !== 0) return;
    if ((e.target as HTMLElement).closest('button, input, textarea, [data-no-drag]')) return;
    startDragging()
      .then(watchPosition)
      .catch(() => console.warn('Failed to start meeting overlay window drag.'));
  };

  const pick = (c: PickerEntry) => {
    setChosen(c);
    setMode('closed');
  };
  const createClient = async (name: string) => {
    const sb = list.cloud();
    if (creating || !sb) return false;
    setCreating(true);
    try {
      const made = await createClientQuick(sb, name);
      if (!made) return false;
      list.add(made);
      announceClientsChanged();
      pick(made);
      return true;
    } finally {
      setCreating(false);
    }
  };

  const appName = detection?.source || '';
  let view;
  let viewName: string;
  if (question === 'mute') {
    viewName = 'mute';
    view = (
      <div className="vt-overlay-row">
        <span className="vt-overlay-text">{m.muteAskTitle(appName)}</span>
        <Button size="small" onClick={() => answerMute(true)} data-testid="overlay-mute-yes">
          {m.muteAskYes}
        </Button>
        <Button size="small" variant="ghost" onClick={() => answerMute(false)} data-testid="overlay-mute-no">
          {m.muteAskNo}
        </Button>
      </div>
    );
  } else if (question === 'ended') {
    viewName = 'ended';
    view = (
      <div className="vt-overlay-row">
        <span className="vt-overlay-text">{m.endedTitle}</span>
        <Button size="small" variant="ghost" onClick={() => answerEnded(false)} data-testid="overlay-ended-no">
          {m.endedStillGoing}
        </Button>
        <Button size="small" onClick={() => answerEnded(true)} data-testid="overlay-ended-yes">
          {m.endedConfirm}
        </Button>
      </div>
    );
  } else if (list.signedIn === true && issue) {
    viewName = 'permission';
    const canAsk = canPromptPermission(issue.kind, issue.status);
    view = (
      <div className="vt-overlay-row">
        <span className="vt-overlay-text">{m.permissionTitle}</span>
        <Tooltip>
          <TooltipTrigger asChild>
            <Button size="small" onClick={() => void fix()} disabled={fixing} data-testid="overlay-permission-fix">
              {canAsk ? m.allowAccess : m.openSettings}
            </Button>
          </TooltipTrigger>
          <TooltipContent>{m.permissionBody}</TooltipContent>
        </Tooltip>
        <Button size="small" variant="ghost" aria-label={m.dismiss} onClick={dismiss} data-testid="overlay-dismiss">
          <X size={14} aria-hidden="true" />
        </Button>
      </div>
    );
  } else if (list.signedIn === true) {
    viewName = 'call';
    view = (
      <>
        <div className="vt-overlay-row">
          <button
            type="button"
            className="vt-overlay-avatar"
            aria-label={chosen ? s.quickStart.changeClientAria(chosen.displayName) : s.quickStart.pickClientAria}
            aria-expanded={mode !== 'closed'}
            onClick={() => setMode(mode === 'closed' ? (suggestions.length > 0 ? 'short' : 'full') : 'closed')}
            data-testid="overlay-client"
          >
            <Avatar name={chosen?.displayName ?? ''} colorKey={chosen?.id} picture={chosen?.avatarUrl} size={32} />
          </button>
          <span className="vt-overlay-text">{appName ? m.detected(appName) : m.detectedUnknown}</span>
          <Button size="small" onClick={onStart} disabled={starting} data-testid="overlay-start">
            {s.quickStart.callPillStart}
          </Button>
          <Button size="small" variant="ghost" onClick={dismiss} data-testid="overlay-dismiss">
            {s.quickStart.callPillDismiss}
          </Button>
        </div>
        {mode === 'short' ? (
          <ul className="vt-overlay-list" style={{ width: 208 }} data-testid="overlay-short-list">
            {suggestions.map((c) => (
              <li key={c.id}>
                <button
                  type="button"
                  className="vt-suggestion"
                  aria-label={s.activeSession.pickClientFor(c.label)}
                  onClick={() => pick({ id: c.id, displayName: c.label, avatarUrl: c.avatar || null })}
                >
                  <Avatar name={c.label} colorKey={c.id} picture={c.avatar || null} size={24} />
                  <span>{c.label}</span>
                  {c.meta ? <span className="vt-muted">{c.meta}</span> : null}
                  <span className="vt-suggestion-action">{s.activeSession.pickClient}</span>
                </button>
              </li>
            ))}
            <li>
              <button type="button" className="vt-suggestion" onClick={() => setMode('full')}>
                {s.quickStart.otherClient}
              </button>
            </li>
          </ul>
        ) : mode === 'full' ? (
          <div className="vt-overlay-list" style={{ width: 288 }} data-testid="overlay-full-list">
            <RecordingPicker
              clients={list.clients}
              currentClientId={chosen?.id ?? null}
              createBusy={creating}
              texts={{
                searchClients: m.searchClients,
                newClient: m.newClient,
                newClientPlaceholder: m.newClientPlaceholder,
                noClients: m.noClients,
                clientSearchCandidate: m.clientSearchCandidate,
                record: s.activeSession.pickClient,
                addAndRecord: s.activeSession.addAndPickClient,
                startRecordingFor: s.activeSession.pickClientFor,
                addAndStartRecordingFor: s.activeSession.addAndPickClientFor,
              }}
              onRecord={pick}
              onCreateClient={createClient}
              onEscapeExhausted={() => setMode('closed')}
            />
          </div>
        ) : null}
      </>
    );
  } else {
    viewName = list.signedIn === false ? 'signed-out' : 'loading';
    view = (
      <div className="vt-overlay-row">
        <span className="vt-overlay-text">{list.signedIn === false ? m.signedOutTitle : appName ? m.detected(appName) : m.detectedUnknown}</span>
        <Button size="small" variant="ghost" aria-label={m.dismiss} onClick={dismiss} data-testid="overlay-dismiss">
          <X size={14} aria-hidden="true" />
        </Button>
      </div>
    );
  }

  return (
    <div
      ref={box}
      className="vt-overlay-pill"
      data-testid="overlay-pill"
      data-view={viewName}
      data-leaving={leaving ? 'true' : undefined}
      data-nudges={nudges}
      onPointerDown={onPointerDown}
    >
      <Head>
        <title>{windowTitle(m.title)}</title>
      </Head>
      <span key={nudges} className="vt-overlay-nudge" aria-hidden="true" />
      {view}
    </div>
  );
}
