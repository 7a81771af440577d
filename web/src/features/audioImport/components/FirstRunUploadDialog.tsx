// The first-run upload on screen: runs one FirstRunUpload and shows "Preparing analysis…" while the
// file goes up, following the new session's status.
import { useEffect, useRef, useState } from 'react';
import type { Locale, Strings } from '@/i18n';
import { FirstRunUpload, type FirstRunDeps, type FirstRunView } from '../lib/firstRunUpload';
import { UploadProgressDialog } from './UploadProgressDialog';

const STATUS_POLL_MS = 3_000;
const FAILED = new Set(['failed', 'failed_terminal']);

export interface FirstRunUploadDialogProps {
  strings: Strings;
  locale: Locale;
  file: File;
  /** "Client <n>" */
  fallbackName: string;
  deps: FirstRunDeps;
  readStatus: (sessionId: string) => Promise<string | null>;
  /** The flow has ended (opened the session, cancelled or failed). */
  onEnd: () => void;
  /** The name being typed, for the client list to show it already. */
  onNameChange?: (clientId: string, name: string) => void;
}

export function FirstRunUploadDialog(props: FirstRunUploadDialogProps) {
  const [view, setView] = useState<FirstRunView | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const [submitting, setSubmitting] = useState(false);
  const onEnd = useRef(props.onEnd);
  onEnd.current = props.onEnd;
  const [flow] = useState(
    () =>
      new FirstRunUpload(props.file, props.fallbackName, props.deps, (v) => {
        setView(v);
        if (!v) onEnd.current();
      }),
  );
  useEffect(() => {
    void flow.start();
  }, [flow]);

  const sessionId = view?.sessionId ?? null;
  useEffect(() => {
    if (!sessionId) return;
    let live = true;
    const read = async () => {
      const s = await props.readStatus(sessionId);
      if (live && s) setStatus(s);
    };
    void read();
    const t = setInterval(() => void read(), STATUS_POLL_MS);
    return () => {
      live = false;
      clearInterval(t);
    };
    // One poll per session; the reader is the caller's stable function.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sessionId]);

  if (!view) return null;
  const failed = view.uploadFailed || (status !== null && FAILED.has(status));
  return (
    <UploadProgressDialog
      strings={props.strings}
      locale={props.locale}
      fileName={props.file.name}
      fileBytes={props.file.size}
      uploadPercent={view.uploadPercent}
      sessionStatus={sessionId ? (status ?? 'uploading') : null}
      sessionCreatedAtMs={view.createdAtMs}
      defaultName={view.fallbackName}
      defaultDate={view.defaultDate}
      submitting={submitting}
      error={failed ? props.strings.importHistory.upload.failed : null}
      onNameChange={(name) => props.onNameChange?.(view.clientId, name)}
      onSubmit={(answer) => {
        setSubmitting(true);
        void flow.submit(answer);
      }}
      onCancel={() => void flow.cancel()}
    />
  );
}
