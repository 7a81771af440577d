// Recordings this browser kept but never uploaded (a tab closed mid-recording): upload or delete each.
import { useCallback, useEffect, useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import type { RecordingMeta } from '../lib/recordingDb';
import { browserRecorder, cleanOrphanChunks, discardRecording, finalizeUnsent, listUnsentRecordings } from '../lib/recorder';
import { uploadBrowserRecording } from '../lib/uploadBrowserRecording';

export interface UnsentRecordingsProps {
  strings: Strings;
  userId: string;
  /** Called with the new session once a recording is uploaded. */
  onUploaded?: (sessionId: string) => void;
}

export function UnsentRecordings({ strings, userId, onUploaded }: UnsentRecordingsProps) {
  const w = strings.webRecording;
  const [list, setList] = useState<RecordingMeta[]>([]);
  const [busy, setBusy] = useState<string | null>(null);
  const refresh = useCallback(async () => {
    const state = browserRecorder.getState();
    setList(await listUnsentRecordings(userId, state.phase === 'recording' ? state.meta.id : null));
  }, [userId]);
  useEffect(() => {
    void cleanOrphanChunks().then(refresh);
  }, [refresh]);

  const upload = async (meta: RecordingMeta) => {
    setBusy(meta.id);
    try {
      const audio = await finalizeUnsent(meta);
      if (!audio) return;
      const r = await uploadBrowserRecording({
        clientId: meta.clientId,
        recordedAt: meta.startedAt,
        audio,
        channels: meta.channels,
        recordingId: meta.id,
        notes: meta.notes ?? [],
      });
      if (r.ok) {
        await discardRecording(meta.id);
        if (r.sessionId) onUploaded?.(r.sessionId);
      }
    } finally {
      setBusy(null);
      await refresh();
    }
  };

  if (list.length === 0) return null;
  return (
    <div className="vt-unsent" data-testid="unsent-recordings">
      {list.map((m) => (
        <EmptyState
          key={m.id}
          layout="inline"
          title={w.unsentTitle}
          description={new Date(m.startedAt).toLocaleString()}
          action={
            <>
              <Button size="small" disabled={busy !== null} onClick={() => void upload(m)}>
                {w.unsentUpload}
              </Button>
              <Button
                size="small"
                variant="ghost"
                disabled={busy !== null}
                onClick={() => void discardRecording(m.id).then(refresh)}
              >
                {w.unsentDiscard}
              </Button>
            </>
          }
        />
      ))}
    </div>
  );
}
