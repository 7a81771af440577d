import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { onTrack } from '@/analytics';
import { INSTALLED_KEY, resetLaunchForTests, runLaunchEvents } from '@/analytics/launch';
import { migrateLocalSession, createSecureStorage } from '@/cloud/secureStorage';
import { fakeDesktop, flush, noDesktop } from './helpers';

let events: Array<[string, Record<string, unknown>]>;
let off: () => void;

beforeEach(() => {
  localStorage.clear();
  events = [];
  off = onTrack((e, p) => events.push([e, p]));
  resetLaunchForTests();
});
afterEach(() => {
  off();
  noDesktop();
});

describe('launch events', () => {
  it('reports opening, a first install once per installation, and the time to ready', async () => {
    fakeDesktop();
    await runLaunchEvents();
    expect(events.map(([e]) => e)).toEqual(['app_opened', 'app_installed', 'app_ready_to_record']);
    expect(events[1][1]).toEqual({ app_version: '0.39.0', os_version: '12' });
    expect(events[2][1]).toEqual({ duration_ms: 1234, autostart: false });
    expect(localStorage.getItem(INSTALLED_KEY)).not.toBeNull();
    resetLaunchForTests();
    events = [];
    await runLaunchEvents();
    expect(events.map(([e]) => e)).toEqual(['app_opened', 'app_ready_to_record']);
    localStorage.clear();
    resetLaunchForTests();
    events = [];
    await runLaunchEvents();
    expect(events.map(([e]) => e)).toContain('app_installed');
  });
});

describe('session moved into the secure store', () => {
  it('copies a local session the store lacks, then removes every leftover session key', async () => {
    const { control } = fakeDesktop();
    localStorage.setItem('sb-abc-auth-token', 'LOCAL');
    localStorage.setItem('sb-abc-auth-token.0', 'part');
    localStorage.setItem('sb-abc-auth-token-code-verifier', 'v');
    localStorage.setItem('sb-abc-auth-token-user', 'kept');
    localStorage.setItem('vantor:theme', 'dark');
    const store = createSecureStorage();
    await flush();
    await migrateLocalSession(store, 'sb-abc-auth-token');
    expect(control.state().secure).toEqual({ 'sb-abc-auth-token': 'LOCAL' });
    expect(Object.keys(localStorage).sort()).toEqual(['sb-abc-auth-token-user', 'vantor:theme']);
    store.dispose();
  });

  it('keeps the stored session when the store already holds one', async () => {
    const { control } = fakeDesktop();
    control.patchState({ secure: { 'sb-abc-auth-token': 'STORED' } });
    localStorage.setItem('sb-abc-auth-token', 'OLD');
    const store = createSecureStorage();
    await migrateLocalSession(store, 'sb-abc-auth-token');
    expect(control.state().secure).toEqual({ 'sb-abc-auth-token': 'STORED' });
    expect(localStorage.getItem('sb-abc-auth-token')).toBeNull();
    store.dispose();
  });
});
