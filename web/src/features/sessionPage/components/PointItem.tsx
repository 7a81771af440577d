import { memo, useState, type ComponentProps, type CSSProperties } from 'react';
import { AlertTriangle, GripVertical, Play, Quote, Trash2 } from 'lucide-react';
import { Button } from '@/ui/Button';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/ui/Tooltip';
import { formatPlural } from '@/i18n';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import type { Turn } from '../lib/turns';

export interface PointSource {
  turn: Turn;
  index: number;
}

/** What a sortable list gives a point it can move. */
export interface PointDrag {
  setNodeRef: (el: HTMLElement | null) => void;
  style: CSSProperties | undefined;
  handle: ComponentProps<'button'>;
  dragging: boolean;
}

interface Props {
  id: string;
  text: string;
  persisted: boolean;
  flagged: boolean;
  testBadge: boolean;
  sources: PointSource[];
  locale: string;
  strings: SessionPageStrings['summary'];
  onSave: (id: string, text: string) => void;
  onDelete: (id: string) => void;
  onJump: (turnId: string) => void;
  onPlay: (seconds: number) => void;
  drag?: PointDrag;
  /** Just written by the note writer: it animates in. */
  fresh?: boolean;
}

/** One point: click the text to edit it (Enter saves, Shift+Enter breaks the line, Escape cancels). */
export const PointItem = memo(function PointItem({ id, text, persisted, flagged, testBadge, sources, locale, strings, onSave, onDelete, onJump, onPlay, drag, fresh }: Props) {
  const [draft, setDraft] = useState<string | null>(null);
  const finish = (save: boolean) => {
    if (save && draft !== null && draft.trim() && draft.trim() !== text) onSave(id, draft);
    setDraft(null);
  };
  const first = sources[0];
  return (
    <li className="vt-point" ref={drag?.setNodeRef} style={drag?.style} data-testid="note-point" data-point-id={id} data-flagged={flagged || undefined} data-dragging={drag?.dragging || undefined} data-fresh={fresh || undefined}>
      {drag && draft === null ? (
        <button type="button" className="vt-point-handle" aria-label={`${strings.dragBlock}: ${text}`} {...drag.handle}>
          <GripVertical size={14} aria-hidden />
        </button>
      ) : null}
      {draft === null ? (
        <button type="button" className="vt-point-text" aria-label={`${strings.editPoint}: ${text}`} onClick={() => setDraft(text)} disabled={!persisted}>
          {text}
        </button>
      ) : (
        <textarea
          className="vt-point-editor"
          aria-label={strings.editPoint}
          value={draft}
          autoFocus
          rows={Math.min(6, Math.max(1, Math.ceil(draft.length / 70)))}
          onChange={(e) => setDraft(e.target.value)}
          onBlur={() => finish(true)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !e.shiftKey) {
              e.preventDefault();
              finish(true);
            } else if (e.key === 'Escape') {
              e.preventDefault();
              e.stopPropagation();
              finish(false);
            }
          }}
        />
      )}
      <span className="vt-point-tools">
        {testBadge ? <span className="vt-badge">{strings.clientTest}</span> : null}
        {!testBadge && first ? (
          <>
            <Tooltip>
              <TooltipTrigger asChild>
                <Button variant="ghost" size="small" className="vt-source-chip" data-flagged={flagged || undefined} onClick={() => onJump(first.turn.id)}>
                  {flagged ? <AlertTriangle size={14} aria-hidden /> : <Quote size={14} aria-hidden />}
                  {formatPlural(locale, sources.length, strings.sources)}
                </Button>
              </TooltipTrigger>
              <TooltipContent>
                <p className="vt-tooltip-title">{flagged ? strings.flaggedTooltip : strings.sourcesTooltip}</p>
                {sources.slice(0, 3).map((s) => (
                  <p key={s.turn.id} className="vt-tooltip-quote">
                    <strong>{s.turn.timeLabel ?? strings.sourceLabel(s.index)}</strong> {s.turn.speaker}: {s.turn.text}
                  </p>
                ))}
              </TooltipContent>
            </Tooltip>
            {first.turn.startSeconds !== null ? (
              <Button variant="ghost" size="small" aria-label={`${strings.play} ${first.turn.timeLabel ?? ''}`} onClick={() => onPlay(first.turn.startSeconds as number)}>
                <Play size={14} aria-hidden />
              </Button>
            ) : null}
          </>
        ) : null}
        {persisted ? (
          <Button variant="ghost" size="small" aria-label={strings.deletePoint} data-testid="delete-point" onClick={() => onDelete(id)}>
            <Trash2 size={14} aria-hidden />
          </Button>
        ) : null}
      </span>
    </li>
  );
});

/** A text box that adds a point on Enter. */
export function AddPointField({ label, onAdd, disabled }: { label: string; onAdd: (text: string) => void; disabled?: boolean }) {
  const [text, setText] = useState('');
  return (
    <form
      className="vt-add-point"
      onSubmit={(e) => {
        e.preventDefault();
        if (!text.trim()) return;
        onAdd(text);
        setText('');
      }}
    >
      <input className="vt-input" aria-label={label} placeholder={label} value={text} disabled={disabled} onChange={(e) => setText(e.target.value)} />
    </form>
  );
}
