// Dictation into a point field by holding Space: one field of the page listens at a time.
import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import type { SpeechCapture } from '@/features/recording';
import { insertDictation, splitDictation, type DictationInsert } from './points';

export const HOLD_TO_LISTEN_MS = 250;

export type DictationPhase = 'idle' | 'listening' | 'processing';
export type DictationError = 'browser' | 'stt' | 'empty';

export interface DictationTarget {
  id: string;
  /** The field's text and cursor at the moment listening ends. */
  read: () => { text: string; cursor: number };
  apply: (result: DictationInsert) => void;
}

export interface HoldSpaceDictation {
  phase: DictationPhase;
  activeId: string | null;
  error: DictationError | null;
  /** Key handlers for a field; they leave every other key alone. */
  onKeyDown: (target: DictationTarget, e: KeyboardEvent<HTMLTextAreaElement | HTMLInputElement>) => void;
  onKeyUp: (target: DictationTarget, e: KeyboardEvent<HTMLTextAreaElement | HTMLInputElement>) => void;
  /** The dictation button: starts listening for the field, or finishes it. */
  toggle: (target: DictationTarget) => void;
}

export function useHoldSpaceDictation(capture: SpeechCapture): HoldSpaceDictation {
  const [phase, setPhase] = useState<DictationPhase>('idle');
  const [activeId, setActiveId] = useState<string | null>(null);
  const [error, setError] = useState<DictationError | null>(null);
  const busy = useRef(false);
  const target = useRef<DictationTarget | null>(null);
  const hold = useRef<{ timer: ReturnType<typeof setTimeout>; el: HTMLTextAreaElement | HTMLInputElement } | null>(null);
  const listening = useRef(false);

  const start = useCallback(
    async (t: DictationTarget) => {
      // A second start while another field listens is refused.
      if (busy.current) return;
      busy.current = true;
      target.current = t;
      setError(null);
      setActiveId(t.id);
      setPhase('listening');
      listening.current = true;
      const ok = await capture.start().catch(() => false);
      if (!ok) {
        listening.current = false;
        busy.current = false;
        setPhase('idle');
        setActiveId(null);
        setError('browser');
      }
    },
    [capture],
  );

  const finish = useCallback(
    async (keep: boolean) => {
      if (!listening.current || !target.current) return;
      listening.current = false;
      const t = target.current;
      setPhase('processing');
      try {
        const text = await capture.stop();
        if (!keep) return;
        const parts = splitDictation(text);
        if (parts.length === 0) {
          setError('empty');
          return;
        }
        const { text: field, cursor } = t.read();
        t.apply(insertDictation(field, cursor, parts));
      } catch {
        setError('stt');
      } finally {
        busy.current = false;
        target.current = null;
        setPhase('idle');
        setActiveId(null);
      }
    },
    [capture],
  );

  useEffect(() => {
    const onBlur = () => void finish(true);
    window.addEventListener('blur', onBlur);
    return () => window.removeEventListener('blur', onBlur);
  }, [finish]);
  useEffect(() => () => clearTimeout(hold.current?.timer), []);

  const onKeyDown = useCallback<HoldSpaceDictation['onKeyDown']>(
    (t, e) => {
      if (listening.current && target.current?.id === t.id) {
        if (e.key === 'Escape') {
          e.preventDefault();
          void finish(false);
        } else if (e.key === 'Enter') {
          e.preventDefault();
          void finish(true);
        } else if (e.key === ' ') e.preventDefault();
        return;
      }
      if (e.key !== ' ') {
        if (error) setError(null);
        return;
      }
      const el = e.currentTarget;
      if (hold.current) {
        e.preventDefault();
        return;
      }
      const plain = !e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey && !e.repeat && !e.nativeEvent.isComposing;
      if (!plain || el.value !== '' || busy.current) return;
      e.preventDefault();
      hold.current = {
        el,
        timer: setTimeout(() => {
          hold.current = null;
          void start(t);
        }, HOLD_TO_LISTEN_MS),
      };
    },
    [error, finish, start],
  );

  const onKeyUp = useCallback<HoldSpaceDictation['onKeyUp']>(
    (t, e) => {
      if (e.key !== ' ') return;
      if (hold.current) {
        // A short press types the space after all.
        clearTimeout(hold.current.timer);
        const { el } = hold.current;
        hold.current = null;
        const at = el.selectionStart ?? el.value.length;
        t.apply({ kind: 'text', text: `${el.value.slice(0, at)} ${el.value.slice(at)}`, caret: at + 1 });
        return;
      }
      if (listening.current && target.current?.id === t.id) void finish(true);
    },
    [finish],
  );

  const toggle = useCallback(
    (t: DictationTarget) => {
      if (listening.current) void finish(true);
      else void start(t);
    },
    [finish, start],
  );

  return { phase, activeId, error, onKeyDown, onKeyUp, toggle };
}
