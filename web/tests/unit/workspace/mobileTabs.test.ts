// The narrow window's tab bar: which tabs show, where each leads and which one is marked.
import { describe, expect, it } from 'vitest';
import { activeTab, mobileTabs, viewForTab, type MobileTab } from '@/features/workspace/lib/mobileTabs';
import { INITIAL_VIEW, type ViewState } from '@/features/workspace/lib/viewState';

describe('mobile tabs', () => {
  it.each<[boolean, boolean, MobileTab[]]>([
    [true, true, ['site', 'schedule', 'insights', 'clients', 'settings']],
    [false, true, ['schedule', 'insights', 'clients', 'settings']],
    [true, false, ['site', 'insights', 'clients', 'settings']],
    [false, false, ['insights', 'clients', 'settings']],
  ])('site %s, schedule %s', (siteVisible, scheduleEnabled, want) => {
    expect(mobileTabs({ siteVisible, scheduleEnabled })).toEqual(want);
  });

  const onClients: ViewState = { ...INITIAL_VIEW, mobileClients: true };
  it.each<[MobileTab, ViewState, boolean, Partial<ViewState>]>([
    ['site', INITIAL_VIEW, true, { view: 'settings', section: 'site', mobileClients: false }],
    ['site', INITIAL_VIEW, false, { view: 'settings', section: 'account' }],
    ['settings', onClients, true, { view: 'settings', section: 'account', mobileClients: false }],
    ['clients', { ...INITIAL_VIEW, view: 'settings' }, false, { view: 'sessions', mobileClients: true }],
    ['schedule', onClients, false, { view: 'sessions', nav: 'schedule', mobileClients: false }],
    ['insights', INITIAL_VIEW, false, { view: 'sessions', nav: 'insights', mobileClients: false }],
  ])('%s from %j (site %s) opens %j', (tab, from, site, want) => {
    const v = viewForTab(tab, from, site);
    expect(v).toMatchObject(want);
    // Every tab's view marks that tab, but the site without a site marks settings.
    expect(activeTab(v, site)).toBe(tab === 'site' && !site ? 'settings' : tab);
  });

  it('the home view marks no tab', () => {
    expect(activeTab(INITIAL_VIEW, true)).toBeNull();
  });
});
