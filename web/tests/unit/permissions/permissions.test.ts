import { afterEach, describe, expect, it } from 'vitest';
import { onTrack } from '@/analytics';
import {
  PermissionStore,
  canPromptPermission,
  markPermissionRequested,
  missingForBanner,
  missingLabel,
  notePendingScreenOutcome,
  notePermissionOutcome,
  statusesFromAnswer,
  type PermissionStatuses,
} from '@/features/permissions';

afterEach(() => localStorage.clear());

const tracked = () => {
  const events: Array<[string, unknown]> = [];
  const off = onTrack((e, p) => events.push([e, p]));
  return { events, off };
};

describe('permission statuses', () => {
  it.each([
    ['windows', { microphone: 'denied', screen: 'denied', accessibility: 'denied' }, { microphone: 'denied', screen: 'granted', accessibility: 'granted' }],
    ['windows', { microphone: 'weird' }, { microphone: 'unknown', screen: 'granted', accessibility: 'granted' }],
    ['macos', { microphone: 'granted', screen: 'notDetermined', accessibility: 'denied' }, { microphone: 'granted', screen: 'notDetermined', accessibility: 'denied' }],
  ] as const)('%s reads %j as %j', (branch, answer, out) => {
    expect(statusesFromAnswer(answer, branch, 'granted')).toEqual({ ...out, notifications: 'granted' });
  });

  it('asks the system for screen and notifications only once per computer, for the others while undecided', () => {
    expect(canPromptPermission('screen', 'denied')).toBe(true);
    markPermissionRequested('screen');
    expect(canPromptPermission('screen', 'notDetermined')).toBe(false);
    expect(canPromptPermission('microphone', 'notDetermined')).toBe(true);
    expect(canPromptPermission('microphone', 'unknown')).toBe(true);
    expect(canPromptPermission('microphone', 'denied')).toBe(false);
  });

  it.each<[Partial<PermissionStatuses>, string[], string | null]>([
    [{ microphone: 'granted', screen: 'granted' }, [], null],
    [{ microphone: 'denied', screen: 'granted' }, ['microphone'], 'microphone'],
    [{ microphone: 'unknown', screen: 'notDetermined' }, ['screen'], 'screen'],
    [{ microphone: 'notDetermined', screen: 'denied' }, ['microphone', 'screen'], 'multiple'],
  ])('the banner for %j lists %j', (st, list, label) => {
    const all = { microphone: 'granted', screen: 'granted', accessibility: 'granted', notifications: 'granted', ...st } as PermissionStatuses;
    expect(missingForBanner(all)).toEqual(list);
    expect(missingLabel(missingForBanner(all))).toBe(label);
  });

  it('a failed check keeps the statuses the store had', async () => {
    let fail = false;
    const s: PermissionStatuses = { microphone: 'granted', screen: 'granted', accessibility: 'granted', notifications: 'granted' };
    const store = new PermissionStore(async () => {
      if (fail) throw new Error('no');
      return s;
    });
    await store.refresh();
    fail = true;
    await store.refresh();
    expect(store.get().statuses).toEqual(s);
  });
});

describe('permission outcome analytics', () => {
  it.each([
    [{ kind: 'microphone', granted: true, before: false, action: 'system_prompt' }, [['permission_granted', { kind: 'microphone', surface: 'tray' }]]],
    [{ kind: 'microphone', granted: true, before: true, action: 'system_prompt' }, []],
    [{ kind: 'microphone', granted: false, before: false, action: 'system_prompt' }, [['permission_denied', { kind: 'microphone', surface: 'tray' }]]],
    [{ kind: 'microphone', granted: false, before: false, action: 'settings_deeplink' }, []],
    [{ kind: 'screen', granted: false, before: false, action: 'system_prompt' }, [['permission_pending_restart', { kind: 'screen', surface: 'tray' }]]],
  ] as const)('%j sends %j', (o, expected) => {
    const t = tracked();
    notePermissionOutcome({ ...o, surface: 'tray' });
    t.off();
    expect(t.events).toEqual(expected);
  });

  it('a screen permission granted after the restart is counted for the surface that asked; an old marker goes', () => {
    notePermissionOutcome({ kind: 'screen', surface: 'record_gate', granted: false, before: false, action: 'settings_deeplink' }, 1_000);
    const t = tracked();
    notePendingScreenOutcome('granted', 2_000);
    notePendingScreenOutcome('granted', 3_000);
    t.off();
    expect(t.events).toEqual([['permission_granted', { kind: 'screen', surface: 'record_gate' }]]);
    notePermissionOutcome({ kind: 'screen', surface: 'tray', granted: false, before: false, action: 'settings_deeplink' }, 0);
    notePendingScreenOutcome('denied', 2_592_000_001);
    expect(localStorage.getItem('vantor:permission-screen-pending')).toBeNull();
  });
});
