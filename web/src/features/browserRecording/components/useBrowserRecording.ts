import { useSyncExternalStore } from 'react';
import { browserRecorder, type BrowserRecordingState } from '../lib/recorder';

const IDLE: BrowserRecordingState = { phase: 'idle' };

/** The page recorder's state, re-rendered on every change. */
export function useBrowserRecording(): BrowserRecordingState {
  return useSyncExternalStore(
    (cb) => browserRecorder.subscribe(cb),
    () => browserRecorder.getState(),
    () => IDLE,
  );
}
