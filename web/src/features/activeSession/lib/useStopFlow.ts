// Stopping from the active session page, and what the capture events ask of it.
import { useCallback, useEffect, useRef, useState } from 'react';
import { listen } from '@/desktop';
import { track } from '@/analytics';
import { showToast, hideToast } from '@/lib/toast';
import type { Strings } from '@/i18n';
import {
  captureLineText,
  parseCaptureLine,
  pauseRecording,
  resumeRecording,
  stopClicks,
  stopRecording,
  type RecordingClient,
} from '@/features/recording';
import { changeClientAddress, savedForClient } from './savedFor';

export const SAVE_FAILED_TOAST = 'active-session-save-failed';
export const STOP_FAILED_TOAST = 'active-session-stop-failed';
export const SAVED_FOR_TOAST = 'active-session-saved-for';
const CHANGE_CLIENT_LOOKBACK_MS = 5_000;

/** Where the page goes after a stop: the client's page (or home), with the reflect hand-off under quick start. */
export function afterStopAddress(clientId: string | null, family: string | null, quickStart: boolean): string {
  const base = clientId ? `/clients/${encodeURIComponent(clientId)}` : '/';
  return quickStart && family ? `${base}?reflect=${encodeURIComponent(family)}` : base;
}

export interface StopFlowInput {
  strings: Strings;
  quickStart: boolean;
  client: RecordingClient | null;
  lookupDone: boolean;
  paused: boolean;
  assignmentFailed: boolean;
  /** The client quick start chose by itself for this recording, when it did so moments before the page opened. */
  autoChosenId: string | null;
  /** The therapist chose the client on this page. */
  pickedHere: boolean;
  saveBeforeStop: () => Promise<boolean>;
  replace: (url: string) => void;
  /** Opens an address with a new history entry. */
  navigate: (url: string) => void;
  runAction: (name: string, fn: () => Promise<void>) => Promise<unknown>;
}

export interface StopFlow {
  requestStop: () => void;
  stopping: boolean;
  micSilent: boolean;
  diskWriteFailed: boolean;
  whoseOpen: boolean;
  /** The client was chosen in the whose-session dialog: the stop continues with it. */
  whoseChosen: (c: RecordingClient) => void;
  whoseDismissed: () => void;
  changeClientAfterMs: number | null;
}

export function useStopFlow(input: StopFlowInput): StopFlow {
  const ref = useRef(input);
  ref.current = input;
  const [stopping, setStopping] = useState(false);
  const stoppingRef = useRef(false);
  const [micSilent, setMicSilent] = useState(false);
  const [diskWriteFailed, setDiskWriteFailed] = useState(false);
  const diskStopDone = useRef(false);
  const [whoseOpen, setWhoseOpen] = useState(false);
  const autoPaused = useRef(false);
  const chosenAfterAsk = useRef<RecordingClient | null>(null);
  const [changeClientAfterMs, setChangeAfter] = useState<number | null>(null);

  const resumeIfAutoPaused = useCallback(() => {
    if (!autoPaused.current) return;
    autoPaused.current = false;
    resumeRecording().catch(() => undefined);
  }, []);

  const stopNow = useCallback(async (): Promise<void> => {
    const s = ref.current.strings;
    stoppingRef.current = true;
    setStopping(true);
    const stamp = await stopClicks.record();
    const client = chosenAfterAsk.current ?? (ref.current.assignmentFailed ? null : ref.current.client);
    const changeAfter = Date.now() - CHANGE_CLIENT_LOOKBACK_MS;
    setChangeAfter(changeAfter);
    try {
      await stopRecording();
    } catch {
      if (stamp.family) stopClicks.drop(stamp.family);
      stoppingRef.current = false;
      setStopping(false);
      resumeIfAutoPaused();
      showToast({
        key: STOP_FAILED_TOAST,
        color: 'critical',
        title: s.tray.stopFailed,
        actions: [{ label: s.activeSession.retry, onClick: () => void ref.current.runAction('stop', stopNow) }],
      });
      return;
    }
    const i = ref.current;
    i.replace(afterStopAddress(client?.id ?? null, stamp.family, i.quickStart));
    const savedFor = savedForClient({
      quickStart: i.quickStart,
      autoChosenId: i.autoChosenId,
      client,
      pickedHere: i.pickedHere || chosenAfterAsk.current !== null,
    });
    if (savedFor) {
      showToast({
        key: SAVED_FOR_TOAST,
        color: 'positive',
        title: s.quickStart.savedFor(savedFor.label),
        actions: [{ label: s.quickStart.otherClient, onClick: () => i.navigate(changeClientAddress(savedFor.id, changeAfter)) }],
      });
    }
  }, [resumeIfAutoPaused]);

  const saveThenStop = useCallback(async (): Promise<void> => {
    const s = ref.current.strings;
    if (await ref.current.saveBeforeStop()) {
      await stopNow();
      return;
    }
    showToast({
      key: SAVE_FAILED_TOAST,
      color: 'critical',
      title: s.activeSession.saveBeforeStopFailed,
      durationMs: 0,
      actions: [
        {
          label: s.activeSession.stopAnyway,
          onClick: () => {
            hideToast(SAVE_FAILED_TOAST);
            void ref.current.runAction('stop', stopNow);
          },
        },
        {
          label: s.activeSession.keepRecording,
          onClick: () => {
            hideToast(SAVE_FAILED_TOAST);
            resumeIfAutoPaused();
          },
        },
      ],
    });
  }, [stopNow, resumeIfAutoPaused]);

  const requestStop = useCallback(() => {
    const i = ref.current;
    if (stoppingRef.current) return;
    if (i.quickStart && i.lookupDone && !i.client && !chosenAfterAsk.current) {
      // Whose session is this? The recording waits, paused, for the answer.
      if (!i.paused) {
        autoPaused.current = true;
        pauseRecording().catch(() => undefined);
      }
      setWhoseOpen(true);
      return;
    }
    void i.runAction('stop', saveThenStop);
  }, [saveThenStop]);

  const whoseChosen = useCallback(
    (c: RecordingClient) => {
      chosenAfterAsk.current = c;
      setWhoseOpen(false);
      void ref.current.runAction('stop', saveThenStop);
    },
    [saveThenStop],
  );

  const whoseDismissed = useCallback(() => {
    setWhoseOpen(false);
    resumeIfAutoPaused();
  }, [resumeIfAutoPaused]);

  useEffect(
    () =>
      listen<unknown>('vantor-capture-event', (payload) => {
        const text = captureLineText(payload);
        if (text === null) return;
        const line = parseCaptureLine(text);
        if (line.kind === 'recording') {
          setMicSilent(false);
          setDiskWriteFailed(false);
          diskStopDone.current = false;
          stoppingRef.current = false;
          setStopping(false);
          return;
        }
        if (text === 'WARN mic_silent') {
          setMicSilent(true);
          track('recording_mic_silent', { surface: 'active_session' });
          return;
        }
        if (text === 'STATUS mic_recovered') {
          setMicSilent(false);
          return;
        }
        const disk = line.kind === 'error' && line.code === 'disk_write_failed';
        if (disk || line.kind === 'terminated') {
          setWhoseOpen(false);
          autoPaused.current = false;
        }
        if (disk) {
          setDiskWriteFailed(true);
          if (!diskStopDone.current) {
            diskStopDone.current = true;
            void ref.current.runAction('stop', saveThenStop);
          }
          return;
        }
        if (line.kind === 'terminated' && !stoppingRef.current) {
          const c = ref.current.client;
          ref.current.replace(c ? `/clients/${encodeURIComponent(c.id)}` : '/');
        }
      }),
    [saveThenStop],
  );

  return { requestStop, stopping, micSilent, diskWriteFailed, whoseOpen, whoseChosen, whoseDismissed, changeClientAfterMs };
}
