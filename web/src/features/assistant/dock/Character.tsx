// The assistant's face: a rounded square with two eye strokes that move between moods, blink,
// follow the pointer and tire when nothing happens. Reduced motion turns every animation off.
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { useReducedMotion } from '@/features/recording';
import {
  BLINK_EVERY_MS,
  BLINK_MS,
  BLINKING,
  EYE_GLYPHS,
  IDLE_CHECK_MS,
  IDLE_TIRED_MS,
  MOOD_CHANGE_MS,
  MOODS,
  blendEyes,
  easeOutCubic,
  eyeStroke,
  pointerOffset,
  type BodyGlyph,
  type Eye,
  type EyeGlyph,
  type Mood,
  type Stroke,
} from './character';

export interface CharacterProps {
  mood: Mood;
  size: number;
  glyph?: BodyGlyph | null;
  eyeGlyph?: EyeGlyph | null;
  /** The body colour; the theme's accent when absent. */
  color?: string;
  breathe?: boolean;
  /** Blinks and scans; off for small decorative copies. */
  lively?: boolean;
  /** The element whose pointer moves the eyes draw to. */
  trackIn?: HTMLElement | null;
  gaze?: 'field' | null;
  /** A calm face turns tired after long inactivity. */
  idle?: boolean;
}

function line(st: Stroke, key: string) {
  return <line key={key} x1={st.x1} y1={st.y1} x2={st.x2} y2={st.y2} strokeWidth={st.width} strokeLinecap="round" />;
}

function useMoodEyes(mood: Mood, still: boolean): readonly [Eye, Eye] {
  const [eyes, setEyes] = useState<readonly [Eye, Eye]>(MOODS[mood]);
  const shown = useRef(eyes);
  shown.current = eyes;
  useEffect(() => {
    const target = MOODS[mood];
    if (still) {
      setEyes(target);
      return;
    }
    const from = shown.current;
    const start = performance.now();
    let frame = requestAnimationFrame(function step(now) {
      const t = easeOutCubic((now - start) / MOOD_CHANGE_MS);
      setEyes(blendEyes(from, target, t));
      if (t < 1) frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, [mood, still]);
  return eyes;
}

function useBlink(on: boolean): boolean {
  const [closed, setClosed] = useState(false);
  useEffect(() => {
    if (!on) return;
    let shut: ReturnType<typeof setTimeout> | null = null;
    const every = setInterval(() => {
      setClosed(true);
      shut = setTimeout(() => setClosed(false), BLINK_MS);
    }, BLINK_EVERY_MS);
    return () => {
      clearInterval(every);
      if (shut) clearTimeout(shut);
      setClosed(false);
    };
  }, [on]);
  return closed;
}

function useIdleTired(on: boolean): boolean {
  const [tired, setTired] = useState(false);
  useEffect(() => {
    if (!on) return;
    let last = Date.now();
    const active = () => {
      last = Date.now();
      setTired(false);
    };
    const check = setInterval(() => setTired(Date.now() - last >= IDLE_TIRED_MS), IDLE_CHECK_MS);
    const events = ['pointermove', 'pointerdown', 'keydown'] as const;
    events.forEach((e) => window.addEventListener(e, active, { passive: true }));
    return () => {
      clearInterval(check);
      events.forEach((e) => window.removeEventListener(e, active));
      setTired(false);
    };
  }, [on]);
  return tired;
}

function usePointerOffset(el: HTMLElement | null | undefined, anchor: SVGSVGElement | null, on: boolean): { x: number; y: number } {
  const [off, setOff] = useState({ x: 0, y: 0 });
  useEffect(() => {
    if (!on || !el || !anchor) return;
    const move = (e: PointerEvent) => {
      const r = anchor.getBoundingClientRect();
      setOff(pointerOffset(e.clientX - (r.left + r.width / 2), e.clientY - (r.top + r.height / 2)));
    };
    const leave = () => setOff({ x: 0, y: 0 });
    el.addEventListener('pointermove', move);
    el.addEventListener('pointerleave', leave);
    return () => {
      el.removeEventListener('pointermove', move);
      el.removeEventListener('pointerleave', leave);
    };
  }, [el, anchor, on]);
  return off;
}

export function Character(p: CharacterProps) {
  const reduced = useReducedMotion();
  const svg = useRef<SVGSVGElement>(null);
  const tired = useIdleTired(!!p.idle && p.mood === 'calm' && !p.glyph && !p.eyeGlyph);
  const mood: Mood = tired ? 'tired' : p.mood;
  const eyes = useMoodEyes(mood, reduced);
  const blink = useBlink(!!p.lively && !reduced && BLINKING.has(mood) && !p.glyph && !p.eyeGlyph);
  const look = usePointerOffset(p.trackIn, svg.current, !reduced);
  const field = p.gaze === 'field';
  const dx = look.x + (field ? -1.8 : 0);
  const dy = look.y + (field ? 0.8 : 0);
  const tilt = field ? -4 : 0;
  const style = { '--vx-char-color': p.color } as CSSProperties;
  return (
    <svg
      ref={svg}
      className="vx-character"
      width={p.size}
      height={p.size}
      viewBox="0 0 56 56"
      aria-hidden="true"
      data-mood={mood}
      data-glyph={p.glyph ?? p.eyeGlyph ?? undefined}
      data-breathe={p.breathe && !reduced && (mood === 'calm' || mood === 'sleep') ? '' : undefined}
      data-scan={p.lively && !reduced && mood === 'focus' ? '' : undefined}
      style={p.color ? style : undefined}
    >
      <rect className="vx-character-body" x="0" y="0" width="56" height="56" rx="20" />
      <g className="vx-character-eyes">
        {p.glyph === 'send' ? (
          <path d="M28 38 V19 M20 26 L28 18 L36 26" fill="none" strokeWidth="4.4" strokeLinecap="round" strokeLinejoin="round" />
        ) : p.glyph === 'stop' ? (
          <rect x="21" y="21" width="14" height="14" rx="3" className="vx-character-fill" />
        ) : p.eyeGlyph ? (
          <>
            {EYE_GLYPHS[p.eyeGlyph].map((st, i) => line(st, `g${i}`))}
            {p.eyeGlyph === 'spark' ? <path className="vx-character-fill" d="M28 21 L30 26 L35 28 L30 30 L28 35 L26 30 L21 28 L26 26 Z" /> : null}
          </>
        ) : (
          <g transform={`translate(${dx} ${dy}) rotate(${tilt} 28 28)`}>
            {eyes.map((e, i) => line(eyeStroke(blink ? { ...e, h: Math.min(e.h, 1.6), w: Math.max(e.w, 6) } : e), `e${i}`))}
          </g>
        )}
      </g>
    </svg>
  );
}
