// Narrow browser windows navigate with a bar at the bottom instead of the sidebar.
import { useEffect, useState, type ReactNode } from 'react';
import { CalendarDays, Globe, LineChart, Settings, Users } from 'lucide-react';
import { cn } from '@/lib/classNames';
import type { Strings } from '@/i18n';
import type { MobileTab } from '../lib/mobileTabs';

// The same width at which the frame drops the sidebar for the tab bar.
export const NARROW_QUERY = '(max-width: 639px)';

/** Whether the window is narrow, following changes of its width. */
export function useNarrow(enabled: boolean): boolean {
  const [narrow, setNarrow] = useState(false);
  useEffect(() => {
    if (!enabled || typeof window.matchMedia !== 'function') return setNarrow(false);
    const m = window.matchMedia(NARROW_QUERY);
    const update = () => setNarrow(m.matches);
    update();
    m.addEventListener('change', update);
    return () => m.removeEventListener('change', update);
  }, [enabled]);
  return narrow;
}

const ICONS: Record<MobileTab, ReactNode> = {
  site: <Globe size={20} aria-hidden="true" />,
  schedule: <CalendarDays size={20} aria-hidden="true" />,
  insights: <LineChart size={20} aria-hidden="true" />,
  clients: <Users size={20} aria-hidden="true" />,
  settings: <Settings size={20} aria-hidden="true" />,
};

export interface MobileTabBarProps {
  strings: Strings;
  tabs: MobileTab[];
  active: MobileTab | null;
  floating: boolean;
  onSelect: (tab: MobileTab) => void;
}

export function MobileTabBar({ strings, tabs, active, floating, onSelect }: MobileTabBarProps) {
  const t = strings.main.nav;
  const label: Record<MobileTab, string> = { site: t.site, schedule: t.schedule, insights: t.insights, clients: t.clients, settings: t.settings };
  const index = active ? tabs.indexOf(active) : -1;
  return (
    <nav className={cn('vt-mobile-tabs', floating && 'is-floating')} aria-label={t.mobileTabs} data-testid="mobile-tabs" style={{ ['--vt-tab-count' as string]: tabs.length, ['--vt-tab-index' as string]: index }}>
      {floating && index >= 0 ? <span className="vt-mobile-tabs-highlight" aria-hidden="true" /> : null}
      {tabs.map((tab) => (
        <button key={tab} type="button" className={cn('vt-mobile-tab', tab === active && 'is-active')} aria-current={tab === active ? 'page' : undefined} onClick={() => onSelect(tab)} data-testid={`mobile-tab-${tab}`}>
          {ICONS[tab]}
          <span>{label[tab]}</span>
        </button>
      ))}
    </nav>
  );
}
