import { useEffect } from 'react';
import { PageFrame } from '@/components/PageFrame';
import { OverlayPill } from './OverlayPill';

/** The meeting overlay window's page: transparent, sized to its pill. */
export function OverlayPage() {
  useEffect(() => {
    document.documentElement.classList.add('vt-surface-page');
    return () => document.documentElement.classList.remove('vt-surface-page');
  }, []);
  return (
    <PageFrame route="/overlay" testId="page">
      <OverlayPill />
    </PageFrame>
  );
}
