import type { ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { useColorMode } from '@/lib/theme';
import { useReducedMotion } from '../lib/motion';
import { GlowingBorder } from './GlowingBorder';

export const STILL_GLOW_RING = '0 0 0 1px rgb(100 120 255 / 35%), 0 0 20px 2px rgb(124 92 255 / 20%)';

/** A box with the travelling ocean glow on its border; a still ring with reduced motion. */
export function GlowBox({ radius = 16, className, children }: { radius?: number; className?: string; children?: ReactNode }) {
  const reduced = useReducedMotion();
  const mode = useColorMode();
  return (
    <div className={cn('vt-glow-box', className)} style={{ borderRadius: radius, boxShadow: reduced ? STILL_GLOW_RING : undefined }}>
      {!reduced &&
        (mode === 'dark' ? (
          <GlowingBorder variant="ocean" size="pulse-inner" mode="dark" strength={0.7} radius={radius} />
        ) : (
          <GlowingBorder variant="ocean" size="pulse-inner" mode="light" brightness={1.12} saturation={0.85} radius={radius} />
        ))}
      {children}
    </div>
  );
}
