import { useEffect } from 'react';
import { PageFrame } from '@/components/PageFrame';
import { WidgetPill } from './WidgetPill';

/** The page of the recording widget window, served at both widget addresses. */
export function WidgetPage({ route }: { route: '/widget' | '/widget-lite' }) {
  useEffect(() => {
    document.documentElement.classList.add('vt-widget-page');
    return () => document.documentElement.classList.remove('vt-widget-page');
  }, []);
  return (
    <PageFrame route={route} testId="widget-page">
      <WidgetPill />
    </PageFrame>
  );
}
