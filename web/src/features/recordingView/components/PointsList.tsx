// The session's points as the therapist jots them, with dictation by holding Space in an empty point.
import { useLayoutEffect, useRef, useState } from 'react';
import { ArrowDown, ArrowUp, Mic, Plus, Trash2 } from 'lucide-react';
import { Button } from '@/ui/Button';
import type { SpeechCapture } from '@/features/recording';
import type { DictationInsert } from '../lib/points';
import { useHoldSpaceDictation, type DictationError, type DictationTarget } from '../lib/useHoldSpaceDictation';

export interface NotePoint {
  id: string;
  text: string;
}

export interface PointsTexts {
  title: string;
  placeholder: string;
  add: string;
  remove: string;
  moveUp: string;
  moveDown: string;
  dictate: string;
  listening: string;
  processing: string;
  errors: Record<DictationError, string>;
}

export interface PointsListProps {
  points: NotePoint[];
  onChange: (points: NotePoint[]) => void;
  newId: () => string;
  texts: PointsTexts;
  /** Dictation only where the program offers it. */
  capture?: SpeechCapture | null;
}

export function PointsList({ points, onChange, newId, texts, capture = null }: PointsListProps) {
  const fields = useRef(new Map<string, HTMLTextAreaElement>());
  const [focusId, setFocusId] = useState<{ id: string; caret?: number } | null>(null);
  const dictation = useHoldSpaceDictation(capture ?? NO_CAPTURE);
  const latest = useRef(points);
  latest.current = points;

  useLayoutEffect(() => {
    if (!focusId) return;
    const el = fields.current.get(focusId.id);
    if (el) {
      el.focus();
      if (focusId.caret !== undefined) el.setSelectionRange(focusId.caret, focusId.caret);
    }
    setFocusId(null);
  }, [focusId]);

  const setText = (id: string, text: string) => onChange(latest.current.map((p) => (p.id === id ? { ...p, text } : p)));
  const addAfter = (id: string | null) => {
    const p = { id: newId(), text: '' };
    const list = latest.current.slice();
    const at = id === null ? list.length : list.findIndex((x) => x.id === id) + 1;
    list.splice(at, 0, p);
    onChange(list);
    setFocusId({ id: p.id });
  };
  const remove = (id: string) => onChange(latest.current.filter((p) => p.id !== id));
  const move = (id: string, by: -1 | 1) => {
    const list = latest.current.slice();
    const i = list.findIndex((p) => p.id === id);
    const j = i + by;
    if (i < 0 || j < 0 || j >= list.length) return;
    [list[i], list[j]] = [list[j], list[i]];
    onChange(list);
    setFocusId({ id });
  };

  const targetFor = (id: string): DictationTarget => ({
    id,
    read: () => {
      const el = fields.current.get(id);
      const text = latest.current.find((p) => p.id === id)?.text ?? '';
      return { text, cursor: el?.selectionStart ?? text.length };
    },
    apply: (r: DictationInsert) => {
      if (r.kind === 'text') {
        setText(id, r.text);
        setFocusId({ id, caret: r.caret });
        return;
      }
      const list = latest.current.slice();
      const at = list.findIndex((p) => p.id === id);
      const made = r.parts.map((text) => ({ id: newId(), text }));
      if (at < 0) list.push(...made);
      else list.splice(at, 1, ...made);
      onChange(list);
    },
  });

  return (
    <section className="vt-points" aria-label={texts.title} data-testid="points-list">
      <h2 className="vt-section-title">{texts.title}</h2>
      <ol className="vt-points-list">
        {points.map((p, i) => {
          const t = targetFor(p.id);
          const live = dictation.activeId === p.id;
          return (
            <li key={p.id} className="vt-point" data-listening={live ? dictation.phase : 'idle'}>
              <textarea
                ref={(el) => {
                  if (el) fields.current.set(p.id, el);
                  else fields.current.delete(p.id);
                }}
                rows={1}
                value={p.text}
                placeholder={live && dictation.phase === 'listening' ? texts.listening : texts.placeholder}
                aria-label={`${texts.title} ${i + 1}`}
                data-testid="point-field"
                onChange={(e) => setText(p.id, e.target.value)}
                onKeyDown={(e) => {
                  if (capture) dictation.onKeyDown(t, e);
                  if (e.defaultPrevented) return;
                  if (e.key === 'Enter' && !e.shiftKey && !e.nativeEvent.isComposing) {
                    e.preventDefault();
                    addAfter(p.id);
                  } else if (e.key === 'Backspace' && p.text === '' && points.length > 1) {
                    e.preventDefault();
                    const prev = points[i - 1] ?? points[i + 1];
                    remove(p.id);
                    if (prev) setFocusId({ id: prev.id, caret: prev.text.length });
                  }
                }}
                onKeyUp={(e) => capture && dictation.onKeyUp(t, e)}
              />
              <div className="vt-point-tools">
                {capture ? (
                  <Button
                    variant="ghost"
                    size="small"
                    aria-label={texts.dictate}
                    aria-pressed={live && dictation.phase === 'listening'}
                    title={texts.dictate}
                    disabled={dictation.phase === 'processing' || (dictation.activeId !== null && !live)}
                    onClick={() => dictation.toggle(t)}
                    data-testid="point-dictate"
                  >
                    <Mic size={14} aria-hidden="true" />
                  </Button>
                ) : null}
                <Button variant="ghost" size="small" aria-label={texts.moveUp} title={texts.moveUp} disabled={i === 0} onClick={() => move(p.id, -1)}>
                  <ArrowUp size={14} aria-hidden="true" />
                </Button>
                <Button variant="ghost" size="small" aria-label={texts.moveDown} title={texts.moveDown} disabled={i === points.length - 1} onClick={() => move(p.id, 1)}>
                  <ArrowDown size={14} aria-hidden="true" />
                </Button>
                <Button variant="ghost" size="small" aria-label={texts.remove} title={texts.remove} onClick={() => remove(p.id)} data-testid="point-remove">
                  <Trash2 size={14} aria-hidden="true" />
                </Button>
              </div>
            </li>
          );
        })}
      </ol>
      {dictation.phase === 'processing' ? (
        <p className="vt-points-status" role="status">
          {texts.processing}
        </p>
      ) : null}
      {dictation.error ? (
        <p className="vt-points-error" role="alert" data-testid="points-error">
          {texts.errors[dictation.error]}
        </p>
      ) : null}
      <Button variant="ghost" onClick={() => addAfter(null)} data-testid="point-add">
        <Plus size={16} aria-hidden="true" />
        {texts.add}
      </Button>
    </section>
  );
}

const NO_CAPTURE: SpeechCapture = {
  prepare: async () => undefined,
  start: async () => false,
  stop: async () => '',
};
