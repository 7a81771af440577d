// The schedule inside the main window: its palette commands, the nav badge, the shell's actions it
// is handed, and meeting-connect links reaching the confirmation dialog.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import { Workspace, type ScheduleHost } from '@/features/workspace/components/Workspace';
import type { AccountState, AccountStore } from '@/features/account';
import { MeetingConnectHost, SchedulePage, useScheduleBadge } from '@/features/schedule';
import { startConnect } from '@/features/schedule/api/meetingHub';
import { registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import { fakeDesktop, flush, noDesktop } from '../helpers';

const router = { push: vi.fn(async (_path: string) => true), asPath: '/?nav=schedule', pathname: '/', isReady: true };
vi.mock('next/router', () => ({ useRouter: () => router }));
const recording = vi.hoisted(() => ({ start: vi.fn(async () => undefined) }));
vi.mock('@/features/recording', async (orig) => ({ ...(await orig<object>()), startRecording: recording.start }));
vi.mock('@/features/clients', async (orig) => ({ ...(await orig<object>()), missingPermission: async () => null }));

const strings = getStrings('en');
const S = strings.schedule;
const toasts: Toast[] = [];

const account: AccountState = {
  userId: 'u1',
  loading: false,
  loadedOnce: true,
  clients: [{ id: 'c1', display_name: 'Anna Karenina' }],
  archived: [],
  contacts: {},
  sessions: [
    { id: 's1', clientId: 'c1', createdAt: '2026-03-01T10:00:00Z', sessionDate: '2026-03-01', durationSeconds: 3000, detail: null },
    { id: 's2', clientId: null, createdAt: '2026-03-02T10:00:00Z', sessionDate: '2026-03-02', durationSeconds: 3000, detail: null },
  ],
  countries: [],
  avatarUrls: {},
  notice: null,
};

function shell(over: { badge?: number; store?: Partial<AccountStore>; section?: boolean | null } = {}) {
  let host: ScheduleHost | null = null;
  const view = (h: ScheduleHost) => {
    host = h;
    return (
      <SchedulePage
        strings={strings}
        locale="en"
        client={null}
        userId={null}
        clients={[{ id: 'c1', name: 'Anna Karenina', avatarUrl: null }]}
        archivedClientIds={[]}
        privacy={false}
        setPrivacy={() => undefined}
        bookingSiteUrl="https://book.test"
        backendUrl="https://api.test"
        accountEmail="me@x.test"
        {...h}
      />
    );
  };
  render(
    <Workspace
      strings={strings}
      locale="en"
      store={(over.store ?? {}) as AccountStore}
      account={account}
      profile={{ id: 'u1', schedule_section_enabled: over.section === undefined ? true : over.section }}
      therapistName="Me"
      onSignOut={() => undefined}
      scheduleBadge={over.badge}
      scheduleView={view}
    />,
  );
  return () => host as unknown as ScheduleHost;
}

beforeEach(() => {
  window.history.replaceState({}, '', '/?nav=schedule');
  localStorage.clear();
  toasts.length = 0;
  registerToastHost({ show: (t) => void toasts.push(t), hide: () => undefined });
});
afterEach(() => {
  cleanup();
  noDesktop();
  resetToastsForTests();
  router.push.mockClear();
  recording.start.mockClear();
  vi.restoreAllMocks();
});

async function runCommand(label: string) {
  fireEvent.click(screen.getByTestId('nav-search'));
  const group = await screen.findByRole('group', { name: strings.main.nav.schedule });
  fireEvent.click(within(group).getByRole('option', { name: new RegExp(`^${label}`) }));
}

describe('the address it came with', () => {
  it('is kept while the router is not ready, and the view it names shows once it is', async () => {
    router.isReady = false;
    try {
      shell();
      await act(async () => new Promise((r) => setTimeout(r, 50)));
      // The initial view must not be written over the address before the arrival has been read.
      expect(window.location.search).toBe('?nav=schedule');
    } finally {
      router.isReady = true;
    }
    cleanup();
    shell();
    await screen.findByTestId('agenda-view');
    expect(window.location.search).toBe('?nav=schedule');
  });
});

describe('the schedule section switch', () => {
  it.each([
    [null, true],
    [true, true],
    [false, false],
  ])('stored as %s, the schedule is reachable: %s', async (section, reachable) => {
    shell({ section });
    await flush();
    expect(screen.queryByTestId('nav-schedule') !== null).toBe(reachable);
    expect(screen.queryByTestId('agenda-view') !== null).toBe(reachable);
  });
});

describe('schedule commands in the palette', () => {
  it('lists every schedule command under its own heading', async () => {
    shell();
    await screen.findByTestId('agenda-view');
    fireEvent.click(screen.getByTestId('nav-search'));
    const group = await screen.findByRole('group', { name: strings.main.nav.schedule });
    const labels = within(group).getAllByRole('option').map((o) => o.textContent);
    expect(labels).toEqual([`${S.newAppointment}N`, `${S.today}T`, `${S.viewAgenda}A`, `${S.viewWeek}W`, `${S.viewMonth}M`, `${S.privacyHideAria}H`, S.settingsAria]);
  });

  it.each<[string, string]>([
    [S.viewMonth, 'month-view'],
    [S.viewWeek, 'week-view'],
    [S.newAppointment, 'appointment-editor'],
  ])('running "%s" shows %s', async (label, testId) => {
    shell();
    await screen.findByTestId('agenda-view');
    await runCommand(label);
    expect(await screen.findByTestId(testId)).toBeTruthy();
  });

  it('the commands leave the palette with the schedule', async () => {
    shell();
    await screen.findByTestId('agenda-view');
    fireEvent.click(screen.getByTestId('nav-insights'));
    fireEvent.click(screen.getByTestId('nav-search'));
    await screen.findByRole('listbox');
    expect(screen.queryByRole('group', { name: strings.main.nav.schedule })).toBeNull();
  });
});

describe('schedule nav badge', () => {
  it('the shown page’s own count stands in for the background count until the page goes', () => {
    const { result } = renderHook(() => useScheduleBadge(null, null));
    expect(result.current.count).toBe(0);
    act(() => result.current.report(5));
    expect(result.current.count).toBe(5);
    act(() => result.current.report(null));
    expect(result.current.count).toBe(0);
  });

  it.each<[number | undefined, string | null]>([
    [3, '3'],
    [0, null],
    [undefined, null],
  ])('count %s shows %s', (badge, shown) => {
    shell({ badge });
    expect(screen.queryByTestId('nav-schedule-badge')?.textContent ?? null).toBe(shown);
  });
});

describe('what the shell hands the schedule', () => {
  it('sessions with a client, opening a client or a session, starting a session', async () => {
    const host = shell();
    await screen.findByTestId('agenda-view');
    expect(host().sessions).toEqual([{ id: 's1', clientId: 'c1', dateKey: '2026-03-01' }]);
    host().onOpenClient('c1');
    host().onOpenSession('s1');
    expect(router.push.mock.calls.map((c) => c[0])).toEqual(['/clients/c1', '/sessions/s1']);
    await act(async () => host().onStartSession('c1'));
    await waitFor(() => expect(recording.start).toHaveBeenCalledWith({ id: 'c1', label: 'Anna Karenina', avatar: '' }, 'real', 'main', { browserRoad: expect.anything() }));
  });

  it('adding a client from the schedule stays on the schedule and hands the new client back', async () => {
    const createClient = vi.fn(async () => ({ ok: true, message: 'Client created.', clientId: 'c9' }));
    const host = shell({ store: { createClient } as Partial<AccountStore> });
    await screen.findByTestId('agenda-view');
    const done = vi.fn();
    act(() => host().onAddClient(done));
    const dialog = await screen.findByTestId('client-dialog');
    fireEvent.change(within(dialog).getByPlaceholderText(strings.main.clients.namePlaceholder), { target: { value: 'Boris Pasternak' } });
    fireEvent.click(within(dialog).getByRole('button', { name: /^Add.client$/ }));
    await waitFor(() => expect(done).toHaveBeenCalledWith({ id: 'c9', name: 'Boris Pasternak', avatarUrl: null }));
    expect(createClient).toHaveBeenCalledWith(expect.objectContaining({ displayName: 'Boris Pasternak' }), { surface: 'dialog', stay: true });
  });
});

describe('meeting-connect links in the main window', () => {
  const claim = 'c'.repeat(40);
  const hub = (provider = 'google', externalEmail: string | null = 'me@meet.test') => {
    const invoke = vi.fn(async (_n: string, o: { body: Record<string, unknown> }) => {
      if (o.body.action === 'connect-start') return { data: { authorizeUrl: 'https://auth.test/' }, error: null };
      return { data: { provider, externalEmail }, error: null };
    });
    return { invoke, client: { functions: { invoke } } as unknown as SupabaseClient };
  };
  const actions = (invoke: ReturnType<typeof hub>['invoke']) => invoke.mock.calls.map((c) => c[1].body.action);
  const T = strings.main.settings.integrationsSection;

  it('asks with the account e-mail, finishes on Connect, and never logs the claim', async () => {
    const logs = (['log', 'info', 'warn', 'error', 'debug'] as const).map((k) => vi.spyOn(console, k));
    const { invoke, client } = hub();
    await startConnect(client, 'google', 'en', Date.now(), 'n1');
    // A link the program was launched with.
    const { control } = fakeDesktop({ launchUrls: [`vantor://meeting-connect?claim=${claim}&nonce=n1`] });
    render(<MeetingConnectHost strings={strings} client={client} />);
    const dialog = await screen.findByTestId('meeting-connect-confirm');
    expect(within(dialog).getByText('Connect me@meet.test?')).toBeTruthy();
    fireEvent.click(within(dialog).getByRole('button', { name: T.connect }));
    await waitFor(() => expect(toasts.map((t) => t.message)).toEqual([T.toastConnected]));
    expect(actions(invoke)).toEqual(['connect-start', 'connect-preview', 'connect-finish']);
    // The same link again is not handled twice.
    control.programEmit('deep-link://new-url', [`vantor://meeting-connect?claim=${claim}&nonce=n1`]);
    await flush();
    expect(actions(invoke)).toHaveLength(3);
    for (const spy of logs) for (const call of spy.mock.calls) expect(JSON.stringify(call)).not.toContain(claim);
  });

  it('Cancel finishes nothing; the provider name stands in for an unknown e-mail', async () => {
    const { invoke, client } = hub('zoom', null);
    await startConnect(client, 'zoom', 'en', Date.now(), 'n2');
    fakeDesktop({ launchUrls: [`vantor://meeting-connect?claim=${claim}&nonce=n2`] });
    render(<MeetingConnectHost strings={strings} client={client} />);
    const dialog = await screen.findByTestId('meeting-connect-confirm');
    expect(within(dialog).getByText('Connect this Zoom account?')).toBeTruthy();
    fireEvent.click(within(dialog).getByRole('button', { name: T.cancel }));
    await waitFor(() => expect(screen.queryByTestId('meeting-connect-confirm')).toBeNull());
    await flush();
    expect(actions(invoke)).toEqual(['connect-start', 'connect-preview']);
    expect(toasts).toEqual([]);
  });

  it.each<[string, string]>([
    ['an unknown nonce', `vantor://meeting-connect?claim=${claim}&nonce=other`],
    ['no nonce', `vantor://meeting-connect?claim=${claim}`],
  ])('%s asks nothing, calls nothing and says the link is no longer valid', async (_n, url) => {
    const { invoke, client } = hub();
    await startConnect(client, 'google', 'en', Date.now(), 'n3');
    fakeDesktop({ launchUrls: [url] });
    render(<MeetingConnectHost strings={strings} client={client} />);
    await waitFor(() => expect(toasts.map((t) => [t.color, t.message])).toEqual([['warning', T.toastConnectClaimFailed]]));
    expect(screen.queryByTestId('meeting-connect-confirm')).toBeNull();
    expect(actions(invoke)).toEqual(['connect-start']);
  });
});
