import { useState, type ReactNode } from 'react';
import { useReducedMotion } from '@/features/recording';

/** The wave and the pause/stop controls trade places; a change (not the first showing) slides in. */
export function ControlSwap({ showing, children }: { showing: string; children: ReactNode }) {
  const reduced = useReducedMotion();
  const [initial] = useState(showing);
  const [swapped, setSwapped] = useState(false);
  if (!swapped && showing !== initial) setSwapped(true);
  const animate = (swapped || showing !== initial) && !reduced;
  return (
    <span key={showing} className="vt-widget-swap" data-showing={showing} data-animate={animate ? 'true' : undefined}>
      {children}
    </span>
  );
}
