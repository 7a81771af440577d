// While the session's recording uploads from this computer, the percentage the program reports.
import { useEffect, useState } from 'react';
import { isDesktopShell, listen } from '@/desktop';
import { listDraftViews } from '@/features/recording';
import type { SessionRow } from '../api/types';

export function useUploadProgress(session: Pick<SessionRow, 'id' | 'status'> | null): number | null {
  const [percent, setPercent] = useState<number | null>(null);
  const id = session?.id ?? null;
  const uploading = session?.status === 'uploading';
  useEffect(() => {
    setPercent(null);
    if (!id || !uploading || !isDesktopShell()) return;
    let alive = true;
    let path: string | null = null;
    void listDraftViews()
      .then((drafts) => {
        path = drafts.find((d) => d.session_id === id)?.path ?? null;
      })
      .catch(() => undefined);
    const stop = listen<{ path?: string; percent?: number }>('vantor-upload-progress', (p) => {
      if (!alive || !path || p?.path !== path || typeof p.percent !== 'number') return;
      setPercent(Math.min(100, Math.max(0, Math.round(p.percent))));
    });
    return () => {
      alive = false;
      stop();
    };
  }, [id, uploading]);
  return percent;
}
