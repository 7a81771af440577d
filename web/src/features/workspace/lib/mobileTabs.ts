// The bottom tab bar of narrow browser windows: which tabs show and where each leads.
import type { SettingsSection, ViewState } from './viewState';

export type MobileTab = 'site' | 'schedule' | 'insights' | 'clients' | 'settings';

export function mobileTabs(o: { siteVisible: boolean; scheduleEnabled: boolean }): MobileTab[] {
  const tabs: MobileTab[] = [];
  if (o.siteVisible) tabs.push('site');
  if (o.scheduleEnabled) tabs.push('schedule');
  tabs.push('insights', 'clients', 'settings');
  return tabs;
}

/** The view a tab opens; the site without a visible site opens the account settings. */
export function viewForTab(tab: MobileTab, current: ViewState, siteVisible: boolean): ViewState {
  const settings = (section: SettingsSection): ViewState => ({ ...current, view: 'settings', section, mobileClients: false });
  switch (tab) {
    case 'site':
      return settings(siteVisible ? 'site' : 'account');
    case 'settings':
      return settings('account');
    case 'clients':
      return { ...current, view: 'sessions', mobileClients: true };
    default:
      return { ...current, view: 'sessions', nav: tab, mobileClients: false };
  }
}

/** The tab marked as the current one, or null on the home view. */
export function activeTab(v: ViewState, siteVisible: boolean): MobileTab | null {
  if (v.mobileClients) return 'clients';
  if (v.view === 'settings') return v.section === 'site' && siteVisible ? 'site' : 'settings';
  return v.nav === 'sessions' ? null : v.nav;
}
