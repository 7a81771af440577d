// The assistant beside the recording: its card next to the points (when quick start is on) and
// the card of its toast strip, which shows the page's toasts one at a time.
import { useEffect, useReducer } from 'react';
import { Character, type StripHost } from '@/features/assistant';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';

export interface StripCardTexts {
  dismiss: string;
}

function useHostVersion(host: StripHost | null): void {
  const [, bump] = useReducer((n: number) => n + 1, 0);
  useEffect(() => host?.subscribe(bump), [host]);
}

/** The strip's current toast; nothing while none is queued. */
export function StripToast({ host, texts }: { host: StripHost; texts: StripCardTexts }) {
  useHostVersion(host);
  const entry = host.current();
  if (!entry) return null;
  const { view } = entry;
  return (
    <div
      className="vt-strip-toast"
      data-body={view.body ?? 'none'}
      data-testid="strip-toast"
      role={view.kind === 'err' ? 'alert' : 'status'}
      onPointerEnter={() => host.setHover(true)}
      onPointerLeave={() => host.setHover(false)}
    >
      <div className="vt-strip-toast-text">
        <strong>
          {view.title}
          {entry.count > 1 ? <span className="vt-muted"> ×{entry.count}</span> : null}
        </strong>
        {view.text ? <span>{view.text}</span> : null}
      </div>
      {(entry.toast.actions ?? []).map((a, i) => (
        <Button key={a.label} size="small" variant="outline" onClick={() => host.runAction(entry.slot, i)}>
          {a.label}
        </Button>
      ))}
      <Button size="small" variant="ghost" aria-label={texts.dismiss} onClick={() => host.dismiss(entry.slot)}>
        ×
      </Button>
    </div>
  );
}

/** The toast card, shown when the assistant's card is off or has no client to talk about. */
export function RecordingToastCard({ host, texts }: { host: StripHost; texts: StripCardTexts }) {
  useHostVersion(host);
  if (!host.current()) return null;
  return (
    <aside className="vt-assistant-card vt-recording-toast-card" data-testid="recording-toast-card">
      <Character mood="calm" size={28} />
      <StripToast host={host} texts={texts} />
    </aside>
  );
}

export interface RecordingAssistantCardProps {
  lookupDone: boolean;
  hasClient: boolean;
  /** The strip, when the assistant is on; with a client the card shows its toasts. */
  host: StripHost | null;
  onSelectClient: () => void;
  texts: StripCardTexts & { selectClient: string };
}

/** The assistant's card beside the points: a placeholder while the client is looked up, the
 *  client picker while there is none, the strip's toasts once there is one. */
export function RecordingAssistantCard({ lookupDone, hasClient, host, onSelectClient, texts }: RecordingAssistantCardProps) {
  if (!lookupDone) {
    return (
      <aside className="vt-assistant-card" data-testid="assistant-card" data-state="loading" aria-busy="true">
        <Skeleton className="vt-assistant-card-skeleton" />
      </aside>
    );
  }
  return (
    <aside className="vt-assistant-card" data-testid="assistant-card" data-state={hasClient ? 'client' : 'no-client'}>
      <Character mood="calm" size={28} />
      {hasClient ? (
        host ? <StripToast host={host} texts={texts} /> : null
      ) : (
        <Button size="small" variant="outline" onClick={onSelectClient} data-testid="assistant-card-select-client">
          {texts.selectClient}
        </Button>
      )}
    </aside>
  );
}
