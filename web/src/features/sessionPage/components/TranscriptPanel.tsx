import { useEffect, useMemo, useRef, useState } from 'react';
import { ArrowLeft, ArrowLeftRight, X } from 'lucide-react';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import { groupRuns, highlightParts, type SpeakerRole, type Turn } from '../lib/turns';

interface Props {
  turns: Turn[];
  status: string | null;
  failureCode: string | null;
  clientFirstName: string | null;
  searchTerm: string;
  activeTurnId: string | null;
  citedTurnId: string | null;
  backToNote: boolean;
  strings: SessionPageStrings['transcript'];
  onSelect: (turn: Turn) => void;
  onBackToNote: () => void;
  onDismissBack: () => void;
  onRetry: () => void;
  onSwapAll: () => Promise<void>;
  onSwapTurn: (turnId: string) => Promise<void>;
}

function Marked({ text, term }: { text: string; term: string }) {
  return (
    <>
      {highlightParts(text, term).map((p, i) => (p.hit ? <mark key={i}>{p.text}</mark> : <span key={i}>{p.text}</span>))}
    </>
  );
}

export function TranscriptPanel(props: Props) {
  const { turns, strings, status } = props;
  const [edits, setEdits] = useState<Record<string, string>>({});
  const [editing, setEditing] = useState<string | null>(null);
  const [swapAsk, setSwapAsk] = useState(false);
  const [swapping, setSwapping] = useState(false);
  const [flipped, setFlipped] = useState<Record<string, SpeakerRole>>({});
  const shown = useMemo(() => turns.map((t) => (flipped[t.id] ? { ...t, speakerRole: flipped[t.id] } : t)).map((t) => (edits[t.id] !== undefined ? { ...t, text: edits[t.id] } : t)), [turns, flipped, edits]);
  const runs = groupRuns(shown, { you: strings.speakerYou, clientFirstName: props.clientFirstName });
  const clientNamed = turns.some((t) => t.speakerRole === 'client' && t.ownName);
  const listRef = useRef<HTMLDivElement>(null);

  // The active row comes into view unless the user scrolled in the last 8 s; a cited row is centred.
  const lastUserScroll = useRef(0);
  useEffect(() => {
    const mark = () => {
      lastUserScroll.current = Date.now();
    };
    window.addEventListener('wheel', mark, { passive: true });
    window.addEventListener('touchmove', mark, { passive: true });
    return () => {
      window.removeEventListener('wheel', mark);
      window.removeEventListener('touchmove', mark);
    };
  }, []);
  useEffect(() => {
    const id = props.citedTurnId ?? props.activeTurnId;
    if (!id || !listRef.current) return;
    if (!props.citedTurnId && Date.now() - lastUserScroll.current < 8000) return;
    const row = listRef.current.querySelector<HTMLElement>(`[data-turn-id="${CSS.escape(id)}"]`);
    row?.scrollIntoView?.({ block: props.citedTurnId ? 'center' : 'nearest' });
  }, [props.activeTurnId, props.citedTurnId]);

  if (turns.length === 0) {
    const failed = status === 'failed' || status === 'failed_terminal';
    if (failed)
      return (
        <EmptyState
          title={strings.failedTitle}
          description={props.failureCode === 'stt_provider_error' ? strings.failedBodyProvider : strings.failedBody}
          action={status === 'failed' ? <Button onClick={props.onRetry}>{strings.retry}</Button> : undefined}
        />
      );
    const processing: Record<string, [string, string]> = {
      uploading: [strings.uploadingTitle, strings.uploadingBody],
      ready_for_transcription: [strings.preparingTitle, strings.preparingBody],
      transcribing: [strings.transcribingTitle, strings.transcribingBody],
    };
    const p = status ? processing[status] : undefined;
    if (p) return <EmptyState icon={<span className="vt-spinner" aria-hidden />} title={p[0]} description={p[1]} />;
    return <EmptyState title={strings.emptyTitle} description={strings.emptyBody} />;
  }

  return (
    <div className="vt-transcript" data-testid="transcript-panel" ref={listRef}>
      {props.backToNote ? (
        <div className="vt-back-bar">
          <Button variant="ghost" size="small" onClick={props.onBackToNote}>
            <ArrowLeft size={14} aria-hidden /> {strings.backToNote}
          </Button>
          <Button variant="ghost" size="small" aria-label={strings.dismiss} onClick={props.onDismissBack}>
            <X size={14} aria-hidden />
          </Button>
        </div>
      ) : null}
      <div className="vt-transcript-tools">
        <Button variant="outline" size="small" title={strings.swapHint} onClick={() => setSwapAsk(true)}>
          <ArrowLeftRight size={14} aria-hidden /> {strings.swapRoles}
        </Button>
      </div>
      {runs.map((run) => (
        <div key={run.key} className="vt-run" data-role={run.role ?? 'other'}>
          <div className="vt-run-speaker">{run.label}</div>
          {run.turns.map((t) => (
            <div
              key={t.id}
              role="button"
              tabIndex={0}
              className="vt-turn"
              data-turn-id={t.id}
              data-testid="transcript-turn"
              data-active={t.id === props.activeTurnId || undefined}
              data-cited={t.id === props.citedTurnId || undefined}
              onClick={() => props.onSelect(t)}
              onKeyDown={(e) => {
                if (e.target !== e.currentTarget) return;
                if (e.key === 'Enter' || e.key === ' ') {
                  e.preventDefault();
                  props.onSelect(t);
                }
              }}
            >
              <span className="vt-turn-time">{t.timeLabel ?? ''}</span>
              {editing === t.id ? (
                <textarea
                  className="vt-point-editor"
                  aria-label={strings.editTurn}
                  defaultValue={t.text}
                  autoFocus
                  onClick={(e) => e.stopPropagation()}
                  onBlur={(e) => {
                    setEdits((x) => ({ ...x, [t.id]: e.target.value.split('\n').map((l) => l.trim()).filter(Boolean).join('\n') }));
                    setEditing(null);
                  }}
                  onKeyDown={(e) => {
                    e.stopPropagation();
                    if (e.key === 'Enter' && !e.shiftKey) {
                      e.preventDefault();
                      e.currentTarget.blur();
                    } else if (e.key === 'Escape') {
                      e.preventDefault();
                      setEditing(null);
                    }
                  }}
                />
              ) : (
                <span
                  className="vt-turn-text"
                  onClick={(e) => {
                    if (window.getSelection()?.toString()) return;
                    e.stopPropagation();
                    props.onSelect(t);
                    setEditing(t.id);
                  }}
                >
                  <Marked text={t.text} term={props.searchTerm} />
                </span>
              )}
              {t.speakerRole && !clientNamed ? (
                <Button
                  variant="ghost"
                  size="small"
                  className="vt-turn-swap"
                  aria-label={t.speakerRole === 'therapist' ? strings.clientSaidThis : strings.therapistSaidThis}
                  title={t.speakerRole === 'therapist' ? strings.clientSaidThis : strings.therapistSaidThis}
                  onClick={async (e) => {
                    e.stopPropagation();
                    setFlipped((f) => ({ ...f, [t.id]: t.speakerRole === 'therapist' ? 'client' : 'therapist' }));
                    await props.onSwapTurn(t.id);
                    setFlipped((f) => {
                      const next = { ...f };
                      delete next[t.id];
                      return next;
                    });
                  }}
                >
                  <ArrowLeftRight size={12} aria-hidden />
                </Button>
              ) : null}
            </div>
          ))}
        </div>
      ))}
      <AlertDialog open={swapAsk} onOpenChange={(o) => !swapping && setSwapAsk(o)}>
        <AlertDialogContent>
          <AlertDialogTitle>{strings.swapAsk}</AlertDialogTitle>
          <AlertDialogDescription>{strings.swapBody}</AlertDialogDescription>
          <div className="vt-dialog-actions">
            <AlertDialogCancel asChild>
              <Button variant="outline" disabled={swapping}>
                {strings.cancel}
              </Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button
                disabled={swapping}
                onClick={async (e) => {
                  e.preventDefault();
                  setSwapping(true);
                  await props.onSwapAll();
                  setSwapping(false);
                  setSwapAsk(false);
                }}
              >
                {strings.swap}
              </Button>
            </AlertDialogAction>
          </div>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
