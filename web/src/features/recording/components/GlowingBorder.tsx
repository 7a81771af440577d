// A band of coloured light that travels around a box's border: layered radial spots and
// thin bright spikes, masked to the border ring, with an inner glow and an outer bloom.
import { useEffect, useState, type CSSProperties } from 'react';
import { cn } from '@/lib/classNames';

export type GlowVariant = 'colorful' | 'mono' | 'ocean';
export type GlowSize = 'sm' | 'md' | 'line' | 'pulse-outside' | 'pulse-inner';

interface Spot {
  color: string;
  /** Where on the perimeter the spot sits relative to the band's head, 0..1. */
  offset: number;
  /** Ellipse size in percent of the box. */
  size: number;
}

const SPOTS: Record<GlowVariant, Spot[]> = {
  colorful: [
    { color: '255 96 160', offset: 0, size: 42 },
    { color: '124 92 255', offset: 0.08, size: 48 },
    { color: '64 196 255', offset: 0.17, size: 40 },
    { color: '255 190 80', offset: 0.5, size: 30 },
  ],
  mono: [
    { color: '255 255 255', offset: 0, size: 40 },
    { color: '190 190 210', offset: 0.1, size: 46 },
    { color: '140 140 160', offset: 0.5, size: 30 },
  ],
  ocean: [
    { color: '100 120 255', offset: 0, size: 44 },
    { color: '124 92 255', offset: 0.09, size: 48 },
    { color: '56 189 248', offset: 0.18, size: 40 },
    { color: '45 212 191', offset: 0.52, size: 30 },
  ],
};

const SPIKES: number[] = [0.03, 0.55];

interface SizeLook {
  radius: number;
  border: number;
  width?: number;
  height?: number;
  stroke: number;
  inner: number;
  bloom: number;
  innerShadow: string;
  /** Seconds per lap. */
  lap: number;
}

const SIZES: Record<GlowSize, SizeLook> = {
  sm: { radius: 32, border: 1.5, width: 70, height: 36, stroke: 0.9, inner: 0.25, bloom: 0.35, innerShadow: 'inset 0 0 8px 0', lap: 3 },
  md: { radius: 20, border: 1.5, stroke: 0.85, inner: 0.2, bloom: 0.3, innerShadow: 'inset 0 0 12px 0', lap: 4 },
  line: { radius: 2, border: 1, stroke: 1, inner: 0, bloom: 0.2, innerShadow: 'none', lap: 2.5 },
  'pulse-outside': { radius: 16, border: 1, stroke: 0.7, inner: 0, bloom: 0.5, innerShadow: 'none', lap: 5 },
  'pulse-inner': { radius: 16, border: 1, stroke: 0.8, inner: 0.3, bloom: 0.15, innerShadow: 'inset 0 0 14px 0', lap: 5 },
};

const THEMES = {
  light: { saturation: 1, brightness: 1, strength: 1 },
  dark: { saturation: 1.1, brightness: 1, strength: 0.85 },
};

/** Frames closer than this are skipped; the band moves slowly enough for ~30 updates a second. */
export const GLOW_FRAME_MS = 33;

/** A point on the perimeter of the unit box, walking clockwise from the top-left corner, in percent. */
export function perimeterPoint(t: number, aspect = 1): [number, number] {
  const w = aspect;
  const h = 1;
  const total = 2 * (w + h);
  let d = (((t % 1) + 1) % 1) * total;
  if (d < w) return [(d / w) * 100, 0];
  d -= w;
  if (d < h) return [100, (d / h) * 100];
  d -= h;
  if (d < w) return [100 - (d / w) * 100, 100];
  d -= w;
  return [0, 100 - (d / h) * 100];
}

export function glowBackground(variant: GlowVariant, phase: number, aspect = 1): string {
  const layers: string[] = [];
  for (const at of SPIKES) {
    const [x, y] = perimeterPoint(phase + at, aspect);
    layers.push(`radial-gradient(6% 6% at ${x.toFixed(1)}% ${y.toFixed(1)}%, rgb(255 255 255 / 90%), transparent)`);
  }
  for (const spot of SPOTS[variant]) {
    const [x, y] = perimeterPoint(phase + spot.offset, aspect);
    layers.push(`radial-gradient(${spot.size}% ${spot.size}% at ${x.toFixed(1)}% ${y.toFixed(1)}%, rgb(${spot.color} / 100%), transparent)`);
  }
  return layers.join(', ');
}

export interface GlowingBorderProps {
  variant?: GlowVariant;
  size?: GlowSize;
  mode?: 'light' | 'dark';
  active?: boolean;
  /** Overrides of the theme's filter values. */
  brightness?: number;
  saturation?: number;
  strength?: number;
  radius?: number;
  className?: string;
}

/** Absolutely positioned over its parent; the parent needs `position: relative`. */
export function GlowingBorder({ variant = 'colorful', size = 'md', mode = 'light', active = true, brightness, saturation, strength, radius, className }: GlowingBorderProps) {
  const look = SIZES[size];
  const theme = THEMES[mode];
  const [phase, setPhase] = useState(0);
  useEffect(() => {
    if (!active) return;
    let frame = 0;
    let last = -Infinity;
    let start: number | null = null;
    const step = (now: number) => {
      if (start === null) start = now;
      if (now - last >= GLOW_FRAME_MS) {
        last = now;
        setPhase(((now - start) / 1000 / look.lap) % 1);
      }
      frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [active, look.lap]);
  const k = strength ?? theme.strength;
  const r = radius ?? look.radius;
  const aspect = look.width && look.height ? look.width / look.height : 1;
  const style = {
    '--vt-glow-radius': `${r}px`,
    '--vt-glow-border': `${look.border}px`,
    '--vt-glow-stroke': look.stroke * k,
    '--vt-glow-inner': look.inner * k,
    '--vt-glow-bloom': look.bloom * k,
    '--vt-glow-shadow': look.innerShadow === 'none' ? 'none' : `${look.innerShadow} rgb(124 92 255 / ${Math.round(40 * k)}%)`,
    '--vt-glow-image': glowBackground(variant, phase, aspect),
    filter: `saturate(${saturation ?? theme.saturation}) brightness(${brightness ?? theme.brightness})`,
  } as CSSProperties;
  return (
    <span className={cn('vt-glow', className)} data-size={size} data-variant={variant} data-active={active ? 'true' : 'false'} style={style} aria-hidden="true">
      <span className="vt-glow-bloom" />
      <span className="vt-glow-inner" />
      <span className="vt-glow-stroke" />
    </span>
  );
}
