// Common timing of the recording surfaces, and the reduced-motion preference.
import { useSyncExternalStore } from 'react';

/** Seconds. */
export const MOTION = {
  fast: 0.12,
  base: 0.2,
  stagger: 0.055,
  page: 0.48,
  skeletonReveal: 0.4,
  swap: 0.15,
  panel: 0.4,
  digit: 0.5,
  check: 0.5,
  staggerSettleCap: 1.2,
} as const;

export const EASE_OUT = 'cubic-bezier(0.16, 1, 0.3, 1)';
export const EASE_IN = 'cubic-bezier(0.4, 0, 1, 1)';
export const SPRING_FIRM = { stiffness: 520, damping: 42, mass: 0.72 } as const;
export const SPRING_SOFT = { stiffness: 300, damping: 30 } as const;
export const FADE_UP = { hidden: { opacity: 0, y: 8 }, visible: { opacity: 1, y: 0 } } as const;

const QUERY = '(prefers-reduced-motion: reduce)';

function query(): MediaQueryList | null {
  try {
    return typeof window !== 'undefined' && typeof window.matchMedia === 'function' ? window.matchMedia(QUERY) : null;
  } catch {
    return null;
  }
}

function subscribe(onChange: () => void): () => void {
  const q = query();
  if (!q || typeof q.addEventListener !== 'function') return () => {};
  q.addEventListener('change', onChange);
  return () => q.removeEventListener('change', onChange);
}

export function useReducedMotion(): boolean {
  return useSyncExternalStore(subscribe, () => !!query()?.matches, () => false);
}
