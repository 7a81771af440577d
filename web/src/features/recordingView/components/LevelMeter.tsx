// The live level meter: dot columns fed by the program's capture level (or another source), one redraw per animation frame.
import { useEffect, useRef } from 'react';
import { listen } from '@/desktop';
import { useColorMode } from '@/lib/theme';
import { cn } from '@/lib/classNames';
import { COLUMN_STEP_PX, DOT_PITCH_PX, LevelFeed, columnOpacity, dotRadius, dotsFor, meterRows } from '../lib/level';

function drawColumns(canvas: HTMLCanvasElement, history: readonly number[]): void {
  // Without a 2D context (test documents) there is nothing to draw on.
  if (typeof CanvasRenderingContext2D === 'undefined') return;
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  const ratio = window.devicePixelRatio || 1;
  const width = canvas.clientWidth;
  const height = canvas.clientHeight;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
  }
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  ctx.clearRect(0, 0, width, height);
  ctx.fillStyle = getComputedStyle(canvas).color;
  const rows = meterRows(height);
  const middle = height / 2;
  const offset = width - history.length * COLUMN_STEP_PX;
  history.forEach((value, i) => {
    ctx.globalAlpha = columnOpacity(i, history.length);
    const x = offset + i * COLUMN_STEP_PX + COLUMN_STEP_PX / 2;
    const dots = dotsFor(value, rows);
    for (let step = 0; step < dots; step++) {
      const r = dotRadius(step);
      for (const y of step === 0 ? [middle] : [middle - step * DOT_PITCH_PX, middle + step * DOT_PITCH_PX]) {
        ctx.beginPath();
        ctx.arc(x, y, r, 0, Math.PI * 2);
        ctx.fill();
      }
    }
  });
  ctx.globalAlpha = 1;
}

/** Levels already read as 0..1, pushed to the listener; returns the unsubscribe function. */
export type LevelSource = (onReading: (unit: number) => void) => () => void;

export interface LevelMeterProps {
  paused?: boolean;
  label: string;
  className?: string;
  /** Where the levels come from; the program's capture level without it. */
  source?: LevelSource;
}

export function LevelMeter({ paused = false, label, className, source }: LevelMeterProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const feedRef = useRef<LevelFeed | null>(null);
  const mode = useColorMode();

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const feed = new LevelFeed((h) => {
      drawColumns(canvas, h);
      canvas.dataset.columns = String(h.length);
      canvas.dataset.last = h.length ? h[h.length - 1].toFixed(2) : '';
    });
    feedRef.current = feed;
    feed.resize(canvas.clientWidth || 120);
    const ro = typeof ResizeObserver === 'function' ? new ResizeObserver(() => feed.resize(canvas.clientWidth || 120)) : null;
    ro?.observe(canvas);
    let off: (() => void) | null = null;
    // Hidden pages stop listening; the meter picks up again when the page shows.
    const follow = () => {
      if (document.visibilityState === 'hidden') {
        off?.();
        off = null;
      } else if (!off) {
        off = source
          ? source((v) => feed.pushReading(v))
          : listen<unknown>('vantor-capture-level', (v) => {
              if (typeof v === 'number') feed.push(v);
            });
      }
    };
    follow();
    document.addEventListener('visibilitychange', follow);
    return () => {
      document.removeEventListener('visibilitychange', follow);
      off?.();
      ro?.disconnect();
      feed.stop();
      feedRef.current = null;
    };
  }, [source]);

  // The dots take the text colour: a new colour mode redraws them.
  useEffect(() => feedRef.current?.request(), [mode]);

  return (
    <canvas
      ref={canvasRef}
      className={cn('vt-level-meter', className)}
      data-paused={paused ? 'true' : 'false'}
      data-testid="level-meter"
      role="img"
      aria-label={label}
    />
  );
}
