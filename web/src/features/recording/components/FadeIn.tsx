import { useEffect, useState, type ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { MOTION, useReducedMotion } from '../lib/motion';

/** Fades and rises into place once; a timer makes sure it ends visible even without a frame. */
export function FadeIn({ delay = 0, className, children }: { delay?: number; className?: string; children?: ReactNode }) {
  const reduced = useReducedMotion();
  const [visible, setVisible] = useState(false);
  useEffect(() => {
    if (reduced) return;
    const frame = requestAnimationFrame(() => setVisible(true));
    const settle = setTimeout(() => setVisible(true), (MOTION.base + delay + 0.15) * 1000);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(settle);
    };
  }, [reduced, delay]);
  const shown = reduced || visible;
  return (
    <div
      className={cn('vt-fade-in', className)}
      data-state={shown ? 'visible' : 'hidden'}
      style={reduced ? undefined : { transitionDelay: `${delay}s` }}
    >
      {children}
    </div>
  );
}
