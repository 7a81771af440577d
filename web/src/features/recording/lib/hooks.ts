// React bindings of the page's recording clock store and action controller.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { listen } from '@/desktop';
import { ActionController } from './actionController';
import { RecordingClockStore, type ClockSnapshot } from './clock';
import { getRecordingClient, toRecordingClient } from './control';
import type { RecordingClient } from './types';

let clockStore: RecordingClockStore | null = null;
export function pageClock(): RecordingClockStore {
  return (clockStore ??= new RecordingClockStore());
}
let controller: ActionController | null = null;
export function pageActions(): ActionController {
  return (controller ??= new ActionController());
}

const SERVER_SNAPSHOT: ClockSnapshot = { elapsedSeconds: 0, paused: false };

export function useClockSnapshot(): ClockSnapshot {
  const store = pageClock();
  return useSyncExternalStore(
    (cb) => store.subscribe(cb),
    () => store.snapshot(),
    () => SERVER_SNAPSHOT,
  );
}
export const useElapsedSeconds = () => useClockSnapshot().elapsedSeconds;
export const usePaused = () => useClockSnapshot().paused;

export function useActionController(): ActionController {
  const a = pageActions();
  const [, bump] = useState(0);
  useEffect(() => a.subscribe(() => bump((n) => n + 1)), [a]);
  return a;
}

const CLIENT_GAP_MS = 150;

/** The recording client: a few tries at first (the program sets it just after the window opens), then its events. */
export function useRecordingClient(tries: number): { client: RecordingClient | null; ready: boolean } {
  const [client, setClient] = useState<RecordingClient | null>(null);
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let live = true;
    const off = listen<unknown>('vantor-recording-client', (p) => {
      if (live) setClient(toRecordingClient(p));
    });
    void (async () => {
      for (let i = 0; i < tries && live; i++) {
        const c = await getRecordingClient();
        if (!live) return;
        if (c) {
          setClient(c);
          break;
        }
        await new Promise((r) => setTimeout(r, CLIENT_GAP_MS));
      }
      if (live) setReady(true);
    })();
    return () => {
      live = false;
      off();
    };
  }, [tries]);
  return { client, ready };
}

/** The latest microphone level (0 to 1). */
export function useCaptureLevel(): number {
  const [level, setLevel] = useState(0);
  useEffect(
    () =>
      listen<unknown>('vantor-capture-level', (p) => {
        if (typeof p === 'number' && Number.isFinite(p)) setLevel(Math.max(0, Math.min(1, p)));
      }),
    [],
  );
  return level;
}
