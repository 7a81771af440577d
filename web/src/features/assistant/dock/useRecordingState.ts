// Whether a recording runs and whether one is being uploaded, as the main window's dock sees it:
// the program's clock at mount, then the capture helper's lines and the upload's busy events.
import { useEffect, useState } from 'react';
import { invokeOr, isDesktopShell, listen } from '@/desktop';
import { recordingFromLine } from '../news/signals';

export const UPLOAD_BUSY_EVENT = 'vantor-recording-upload-busy';

export interface RecordingState {
  recording: boolean;
  uploading: boolean;
}

export function useRecordingState(enabled: boolean): RecordingState {
  const [recording, setRecording] = useState(false);
  const [uploading, setUploading] = useState(false);
  useEffect(() => {
    if (!enabled) return;
    let live = true;
    // A line that arrives before the clock's answer is newer than it.
    let heard = false;
    const offLine = listen<unknown>('vantor-capture-event', (line) => {
      const on = recordingFromLine(line);
      if (on === null) return;
      heard = true;
      setRecording(on);
    });
    const busy = (p: unknown) => setUploading(typeof p === 'object' && p !== null && (p as { busy?: unknown }).busy === true);
    const onWindow = (e: Event) => busy((e as CustomEvent<unknown>).detail);
    window.addEventListener(UPLOAD_BUSY_EVENT, onWindow);
    const offUpload = listen<unknown>(UPLOAD_BUSY_EVENT, busy);
    if (isDesktopShell()) {
      void invokeOr<unknown>('recording_clock', undefined, null).then((clock) => {
        if (live && !heard) setRecording(clock !== null && clock !== undefined);
      });
    }
    return () => {
      live = false;
      offLine();
      offUpload();
      window.removeEventListener(UPLOAD_BUSY_EVENT, onWindow);
    };
  }, [enabled]);
  return { recording, uploading };
}
