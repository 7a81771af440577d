// What the widget page learns from the program and the main window.
import { useEffect, useRef, useState } from 'react';
import { emit, invokeOr, listen } from '@/desktop';
import { captureLineText, parseCaptureLine, clockFromAnswer } from '@/features/recording';
import { SilenceDetector } from './mood';

export const FLAG_EVENTS = {
  vaxoWidget: 'vantor-vaxo-widget-flag',
  vaxoChat: 'vantor-vaxo-widget-chat-flag',
  quickStart: 'vantor-quick-start-widget-flag',
  dictation: 'vantor-dictation-widget-flag',
} as const;
export type Switches = Record<keyof typeof FLAG_EVENTS, boolean | null>;

/** The main window's switches for the widget; null until it answered. */
export function useWidgetSwitches(): Switches {
  const [v, setV] = useState<Switches>({ vaxoWidget: null, vaxoChat: null, quickStart: null, dictation: null });
  useEffect(() => {
    const offs = (Object.keys(FLAG_EVENTS) as Array<keyof typeof FLAG_EVENTS>).map((k) =>
      listen<unknown>(FLAG_EVENTS[k], (p) => setV((cur) => ({ ...cur, [k]: p === true }))),
    );
    const t = setTimeout(() => void emit('vantor-vaxo-widget-flag-request', null), 0);
    return () => {
      clearTimeout(t);
      offs.forEach((o) => o());
    };
  }, []);
  return v;
}

export function useWidgetGeneration(): number | null {
  const [g, setG] = useState<number | null>(null);
  useEffect(() => {
    void invokeOr<unknown>('widget_generation', undefined, null).then((v) => {
      if (typeof v === 'number' && v > 0) setG(v);
    });
  }, []);
  return g;
}

export const HOVER_OFF_MS = 130;

/** The program's hover signal; leaving is taken only when it is not undone within 130 ms. */
export function useHover(): boolean {
  const [hover, setHover] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    const off = listen<unknown>('widget-hover', (p) => {
      if (timer.current) clearTimeout(timer.current);
      timer.current = null;
      if (p === true) setHover(true);
      else timer.current = setTimeout(() => setHover(false), HOVER_OFF_MS);
    });
    return () => {
      off();
      if (timer.current) clearTimeout(timer.current);
    };
  }, []);
  return hover;
}

/** Whether a recording runs now: the program's clock at first, then the capture lines. */
export function useRecordingRunning(): boolean | null {
  const [running, setRunning] = useState<boolean | null>(null);
  useEffect(() => {
    let heard = false;
    const off = listen<unknown>('vantor-capture-event', (p) => {
      const line = captureLineText(p);
      if (line === null) return;
      const c = parseCaptureLine(line);
      if (c.kind === 'recording' || (c.kind === 'other' && c.line === 'STATUS starting')) {
        heard = true;
        setRunning(true);
      } else if (c.kind === 'processing' || c.kind === 'stopped' || c.kind === 'terminated') {
        heard = true;
        setRunning(false);
      }
    });
    void invokeOr<unknown>('recording_clock', undefined, null).then((v) => {
      if (!heard) setRunning(clockFromAnswer(v) !== null);
    });
    return off;
  }, []);
  return running;
}

export function useChatOpen(): boolean {
  const [open, setOpen] = useState(false);
  useEffect(() => listen<unknown>('vantor-vaxo-chat-open', (p) => setOpen(p === true)), []);
  return open;
}

/** A minute of near-silence from the microphone, while `active`. */
export function useMicSilent(active: boolean, now: () => number = Date.now): boolean {
  const [silent, setSilent] = useState(false);
  useEffect(() => {
    if (!active) {
      setSilent(false);
      return;
    }
    const d = new SilenceDetector();
    return listen<unknown>('vantor-capture-level', (p) => {
      if (typeof p === 'number') setSilent(d.sample(p, now()));
    });
  }, [active, now]);
  return silent;
}

export function useDictationLevel(active: boolean): number {
  const [level, setLevel] = useState(0);
  useEffect(() => {
    if (!active) return;
    return listen<unknown>('vantor-dictation-level', (p) => {
      if (typeof p === 'number' && Number.isFinite(p)) setLevel(Math.max(0, Math.min(1, p)));
    });
  }, [active]);
  return level;
}
