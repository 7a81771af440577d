import { useEffect, useState, type ReactNode } from 'react';
import { MOTION, useReducedMotion } from '../lib/motion';

/**
 * The skeleton while loading; afterwards the content fades in over it and the skeleton
 * goes once the fade is done. `revealOnMount` fades content that is ready at mount too.
 */
export function SkeletonReveal({ loading, skeleton, revealOnMount = false, children }: { loading: boolean; skeleton: ReactNode; revealOnMount?: boolean; children?: ReactNode }) {
  const reduced = useReducedMotion();
  const [wasLoading, setWasLoading] = useState(loading);
  const [fading, setFading] = useState(!loading && revealOnMount);
  if (wasLoading !== loading) {
    setWasLoading(loading);
    setFading(!loading);
  }
  const overlay = fading && !reduced;
  useEffect(() => {
    if (!overlay) return;
    const t = setTimeout(() => setFading(false), (MOTION.skeletonReveal + 0.1) * 1000);
    return () => clearTimeout(t);
  }, [overlay]);
  if (loading) return <div className="vt-skeleton-reveal">{skeleton}</div>;
  return (
    <div className="vt-skeleton-reveal">
      {overlay && (
        <div className="vt-skeleton-reveal-under" aria-hidden="true" data-testid="skeleton-under">
          {skeleton}
        </div>
      )}
      <div className={fading && !reduced ? 'vt-skeleton-reveal-content vt-reveal-in' : 'vt-skeleton-reveal-content'}>{children}</div>
    </div>
  );
}
