import { useEffect } from 'react';
import { PageFrame } from '@/components/PageFrame';
import { TrayPanel } from './TrayPanel';

/** The page of the tray panel window: transparent around its card. */
export function TrayPage() {
  useEffect(() => {
    document.documentElement.classList.add('vt-surface-page');
    return () => document.documentElement.classList.remove('vt-surface-page');
  }, []);
  return (
    <PageFrame route="/tray" testId="page">
      <TrayPanel />
    </PageFrame>
  );
}
