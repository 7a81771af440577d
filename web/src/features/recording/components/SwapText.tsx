import { useEffect, useState, type ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { MOTION } from '../lib/motion';

interface Shown {
  key: string;
  node: ReactNode;
  serial: number;
}

/**
 * Cross-fades its content whenever `swapKey` changes; a change of content under the same
 * key is shown in place. The outgoing copy is what was shown when its key came in.
 */
export function SwapText({ swapKey, className, children }: { swapKey: string; className?: string; children?: ReactNode }) {
  const [shown, setShown] = useState<Shown>({ key: swapKey, node: children, serial: 0 });
  const [leaving, setLeaving] = useState<Shown | null>(null);
  if (shown.key !== swapKey) {
    setLeaving(shown);
    setShown({ key: swapKey, node: children, serial: shown.serial + 1 });
  }
  useEffect(() => {
    if (!leaving) return;
    const t = setTimeout(() => setLeaving(null), MOTION.swap * 1000);
    return () => clearTimeout(t);
  }, [leaving]);
  return (
    <span className={cn('vt-swap', className)}>
      {leaving && (
        <span key={`out-${leaving.serial}`} className="vt-swap-item vt-swap-out" aria-hidden="true">
          {leaving.node}
        </span>
      )}
      <span key={`in-${shown.serial}`} className={shown.serial > 0 ? 'vt-swap-item vt-swap-in' : 'vt-swap-item'}>
        {children}
      </span>
    </span>
  );
}
