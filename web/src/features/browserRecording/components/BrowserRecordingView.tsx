// The running browser recording on the active session page: the client, the time, pause and stop.
// Stopping uploads the WAV file; a failed upload stays in this browser's unsent list.
import { useEffect, useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Digits } from '@/ui/Digits';
import { formatDuration } from '@/features/recording';
import { browserRecorder, discardRecording, elapsedMs } from '../lib/recorder';
import { uploadBrowserRecording } from '../lib/uploadBrowserRecording';
import { useBrowserRecording } from './useBrowserRecording';

export interface BrowserRecordingViewProps {
  strings: Strings;
  /** The recording ended: the new session, or null when nothing was uploaded (nothing recorded, or a failed upload). */
  onFinished: (sessionId: string | null) => void;
}

export function BrowserRecordingView({ strings, onFinished }: BrowserRecordingViewProps) {
  const state = useBrowserRecording();
  const [, setTick] = useState(0);
  const [upload, setUpload] = useState<number | null>(null);
  const t = strings.activeSession;

  useEffect(() => {
    const timer = setInterval(() => setTick((n) => n + 1), 1000);
    return () => clearInterval(timer);
  }, []);
  // Nothing records here (a reload, or a recording that ended elsewhere).
  useEffect(() => {
    if (state.phase === 'idle' && upload === null) onFinished(null);
  }, [state.phase, upload, onFinished]);

  const stop = async () => {
    setUpload(0);
    const done = await browserRecorder.stop();
    if (!done) return onFinished(null);
    const r = await uploadBrowserRecording({
      clientId: done.meta.clientId,
      recordedAt: done.meta.startedAt,
      audio: done.audio,
      channels: done.meta.channels,
      recordingId: done.meta.id,
      notes: done.meta.notes ?? [],
      onProgress: setUpload,
    });
    if (r.ok) await discardRecording(done.meta.id);
    onFinished(r.ok ? (r.sessionId ?? null) : null);
  };

  if (state.phase !== 'recording' && upload === null) return null;
  return (
    <section className="vt-browser-recording" data-testid="browser-recording">
      {state.phase === 'recording' ? <h1>{state.client.label}</h1> : null}
      {upload === null && state.phase === 'recording' ? (
        <>
          <Digits value={formatDuration(Math.floor(elapsedMs(state) / 1000))} testId="browser-recording-time" />
          <div className="vt-browser-recording-actions">
            <Button variant="outline" onClick={() => (state.paused ? browserRecorder.resume() : browserRecorder.pause())}>
              {state.paused ? t.resume : t.pause}
            </Button>
            <Button onClick={() => void stop()}>{t.stop}</Button>
          </div>
        </>
      ) : (
        <p className="vt-muted" role="status">
          {strings.main.upload.uploading(upload ?? 0)}
        </p>
      )}
    </section>
  );
}
