// Pure rules of the main window's controller: screen choice, snapshots, order, contacts, positions.
import { afterEach, describe, expect, it } from 'vitest';
import { selectScreen, type ScreenInput } from '@/features/account/lib/screen';
import { applyCachedOrder, nextOrderPosition, sortActive, sortArchived } from '@/features/account/lib/clientModel';
import { bareTelegram, buildContacts, normalizedContactValue } from '@/features/account/lib/contacts';
import { clientWriteError } from '@/features/account/lib/messages';
import { placeClient, positionBetween } from '@/features/account/lib/reorder';
import {
  CLIENTS_SNAPSHOT_KEY,
  PROFILE_SNAPSHOT_KEY,
  readClientsSnapshot,
  readProfileSnapshot,
  writeClientsSnapshot,
} from '@/features/account/lib/snapshots';
import { getStrings } from '@/i18n';

afterEach(() => localStorage.clear());

const base: ScreenInput = {
  localeReady: true,
  devPreview: false,
  testAuth: false,
  handoff: false,
  expiredLink: false,
  online: true,
  hasBackend: true,
  sessionReading: false,
  userId: null,
  profileLoading: false,
  profileFailed: false,
  profileLoaded: false,
  profileExists: false,
  snapshotUserId: null,
  onboardingStarted: false,
  resumingOnboarding: false,
};

describe('selectScreen', () => {
  it.each<[string, Partial<ScreenInput>, string]>([
    ['dictionaries not ready win over everything', { localeReady: false, devPreview: true, testAuth: true }, 'busy'],
    ['developer preview', { devPreview: true, testAuth: true }, 'preview'],
    ['test-auth shell', { testAuth: true, handoff: true }, 'test-shell'],
    ['browser hand-off card', { handoff: true, expiredLink: true }, 'handoff'],
    ['expired link', { expiredLink: true, online: false }, 'expired'],
    ['offline and nobody signed in', { online: false }, 'offline'],
    ['offline but signed in goes on', { online: false, userId: 'u', profileLoaded: true, profileExists: true }, 'shell'],
    ['no backend', { hasBackend: false }, 'setup'],
    ['loaded profile', { userId: 'u', profileLoaded: true, profileExists: true }, 'shell'],
    ['snapshot of the same user while the profile loads', { userId: 'u', profileLoading: true, snapshotUserId: 'u' }, 'shell'],
    ['snapshot of another user is not shown', { userId: 'b', profileLoading: true, snapshotUserId: 'a' }, 'loading'],
    ['snapshot while the session is read, nobody known yet', { sessionReading: true, snapshotUserId: 'a' }, 'shell'],
    ['session being read', { sessionReading: true }, 'loading'],
    ['profile loading', { userId: 'u', profileLoading: true }, 'loading'],
    ['profile failed', { userId: 'u', profileFailed: true }, 'load-error'],
    ['no profile row: onboarding', { userId: 'u', profileLoaded: true }, 'onboarding'],
    ['started onboarding: resume card first', { userId: 'u', profileLoaded: true, onboardingStarted: true }, 'onboarding-resume'],
    ['resuming keeps the wizard even with a profile', { userId: 'u', profileLoaded: true, profileExists: true, resumingOnboarding: true }, 'onboarding'],
    ['nobody signed in', {}, 'sign-in'],
  ])('%s', (_name, over, want) => {
    expect(selectScreen({ ...base, ...over })).toBe(want);
  });
});

describe('snapshots', () => {
  it.each<[string, unknown, boolean]>([
    ['whole', { userId: 'u1', profile: { id: 'u1' } }, true],
    ['profile of another id', { userId: 'u1', profile: { id: 'u2' } }, false],
    ['no user id', { profile: { id: 'u1' } }, false],
    ['not JSON', '{', false],
  ])('profile snapshot %s', (_n, value, ok) => {
    localStorage.setItem(PROFILE_SNAPSHOT_KEY, typeof value === 'string' ? value : JSON.stringify(value));
    expect(readProfileSnapshot(false) !== null).toBe(ok);
  });

  it('in a browser drops a profile snapshot that is not the stored session user', () => {
    localStorage.setItem(PROFILE_SNAPSHOT_KEY, JSON.stringify({ userId: 'u1', profile: { id: 'u1' } }));
    expect(readProfileSnapshot(true)).toBeNull();
    localStorage.setItem('sb-x-auth-token', JSON.stringify({ user: { id: 'u2' } }));
    expect(readProfileSnapshot(true)).toBeNull();
    localStorage.setItem('sb-x-auth-token', JSON.stringify({ user: { id: 'u1' } }));
    expect(readProfileSnapshot(true)?.userId).toBe('u1');
  });

  it.each<[string, unknown, boolean]>([
    ['same user, whole rows', { userId: 'u', clients: [{ id: 'a', display_name: 'A' }], archived: [] }, true],
    ['other user', { userId: 'v', clients: [{ id: 'a', display_name: 'A' }], archived: [] }, false],
    ['row without a name', { userId: 'u', clients: [{ id: 'a' }], archived: [] }, false],
    ['archived not a list', { userId: 'u', clients: [], archived: null }, false],
  ])('clients snapshot %s', (_n, value, ok) => {
    localStorage.setItem(CLIENTS_SNAPSHOT_KEY, JSON.stringify(value));
    expect(readClientsSnapshot('u') !== null).toBe(ok);
  });

  it('writes the listed columns and removes the snapshot for an empty list', () => {
    writeClientsSnapshot('u', [{ id: 'a', display_name: 'A', email: 'secret@x.org' }], []);
    const snap = readClientsSnapshot('u');
    expect(snap?.clients[0]).toMatchObject({ id: 'a', display_name: 'A', is_demo: false });
    expect(JSON.stringify(snap)).not.toContain('secret@x.org');
    writeClientsSnapshot('u', [], []);
    expect(localStorage.getItem(CLIENTS_SNAPSHOT_KEY)).toBeNull();
  });
});

describe('client order', () => {
  it('sorts active by position (missing last), ties by creation; archived newest first', () => {
    const rows = [
      { id: 'n', display_name: 'N', client_order_position: null, created_at: '1' },
      { id: 'b', display_name: 'B', client_order_position: 5, created_at: '2' },
      { id: 'a', display_name: 'A', client_order_position: 5, created_at: '1' },
      { id: 'i', display_name: 'I', client_order_position: Infinity, created_at: '0' },
    ];
    expect(sortActive(rows).map((r) => r.id)).toEqual(['a', 'b', 'i', 'n']);
    expect(sortArchived([{ id: 'x', display_name: 'x', archived_at: '2024-01-01' }, { id: 'y', display_name: 'y', archived_at: '2025-01-01' }, { id: 'z', display_name: 'z' }]).map((r) => r.id)).toEqual(['y', 'x', 'z']);
    expect(applyCachedOrder([{ id: 'a' }, { id: 'b' }, { id: 'c' }], ['c', 'gone', 'a']).map((r) => r.id)).toEqual(['c', 'a', 'b']);
  });

  it('gives a new client max + 1024, or 1024 with no positions', () => {
    expect(nextOrderPosition([{ id: 'a', display_name: 'a', client_order_position: 3000 }, { id: 'b', display_name: 'b', client_order_position: null }])).toBe(4024);
    expect(nextOrderPosition([{ id: 'b', display_name: 'b', client_order_position: null }])).toBe(1024);
  });
});

describe('contacts', () => {
  it.each([
    ['https://t.me/@Anna_K/123?x=1', 'Anna_K'],
    ['http://telegram.me/anna_k', 'anna_k'],
    ['@@anna_k#x', 'anna_k'],
    ['  anna_k  ', 'anna_k'],
  ])('Telegram %s -> %s', (raw, bare) => {
    expect(bareTelegram(raw)).toBe(bare);
  });

  it.each<['phone' | 'whatsapp' | 'telegram', string, string]>([
    ['phone', '+1 (555) 010-0123', '+15550100123'],
    ['whatsapp', '8 (912) 000-11-22', '89120001122'],
    ['phone', 'call me', 'call me'],
    ['telegram', '@Anna_K', 'anna_k'],
  ])('normalised %s %s -> %s', (type, value, want) => {
    expect(normalizedContactValue(type, value)).toBe(want);
  });

  it('builds only filled contacts with their order', () => {
    expect(buildContacts({ phone: ' ', whatsapp: '+351 912 345 678', telegram: 'https://t.me/@Anna_K/path' })).toEqual([
      { contact_type: 'whatsapp', value: '+351 912 345 678', normalized_value: '+351912345678', is_primary: true, sort_order: 20, label: null },
      { contact_type: 'telegram', value: 'Anna_K', normalized_value: 'anna_k', is_primary: true, sort_order: 30, label: null },
    ]);
  });

  it('maps refused writes to texts', () => {
    const s = getStrings('en').main.clientOps;
    expect(clientWriteError('new row violates row-level security policy', s)).toBe(s.rlsRefused);
    expect(clientWriteError('null value in column "display_name"', s)).toBe(s.nameRequired);
    expect(clientWriteError('check constraint country_code', s)).toBe(s.countryCode);
    expect(clientWriteError('boom', s)).toBe(s.saveFailed);
    expect(new Set([s.rlsRefused, s.nameRequired, s.countryCode, s.saveFailed]).size).toBe(4);
  });
});

describe('reorder positions', () => {
  it.each<[number | null, number | null, number]>([
    [1024, 2048, 1536],
    [null, 1024, 0],
    [2048, null, 3072],
    [null, null, 1024],
    [1, 2, 1.5],
  ])('between %s and %s -> %s', (a, b, want) => {
    expect(positionBetween(a, b)).toBe(want);
  });

  it('uses (index + 1) × 1024 for clients without a position', () => {
    const list = [{ id: 'a', orderPosition: null }, { id: 'b', orderPosition: null }, { id: 'm', orderPosition: 9 }];
    expect(placeClient(list, 'm', 1)?.position).toBe(1536);
  });

  it('40 drops into one gap keep the order by renumbering when the gap is used up', () => {
    let list = [{ id: 'x', orderPosition: 1024 }, { id: 'y', orderPosition: 2048 }];
    for (let i = 0; i < 40; i += 1) {
      const item = { id: `n${i}`, orderPosition: 99999 + i };
      list = [...list, item];
      // each new client is dropped right after "x"
      const placed = placeClient(list, item.id, 1);
      expect(placed).not.toBeNull();
      const pos = new Map(placed!.changed.map((c) => [c.id, c.position]));
      list = list.map((c) => ({ ...c, orderPosition: pos.get(c.id) ?? c.orderPosition }));
      list.sort((a, b) => (a.orderPosition as number) - (b.orderPosition as number));
      expect(list[1].id).toBe(item.id);
    }
    const positions = list.map((c) => c.orderPosition as number);
    expect(new Set(positions).size).toBe(positions.length);
    expect(list[0].id).toBe('x');
    expect(list[list.length - 1].id).toBe('y');
  });
});
