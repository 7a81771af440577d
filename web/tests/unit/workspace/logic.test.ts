// The shell's address, home grouping, keyboard table and content search rules.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { effectiveNav, parseQuery, shellHref, toSection, withoutShellKeys, writeQuery, INITIAL_VIEW } from '@/features/workspace/lib/viewState';
import { groupByDay, monthFigures, sessionDay } from '@/features/workspace/lib/homeGroups';
import { shortcutFor, shortcutLabel, type ShortcutContext } from '@/features/workspace/lib/shortcuts';
import { decodeSnippet, queryLengthBucket, resultBucket, SearchAnalytics, SearchCache, searchContent } from '@/features/workspace/lib/search';

const TZ = process.env.TZ;
afterEach(() => {
  process.env.TZ = TZ;
  vi.useRealTimers();
});

describe('view state in the address', () => {
  it.each<[string, Partial<typeof INITIAL_VIEW>, { addClient?: string | null; upload?: boolean; newFor?: string | null; scheduleSettings?: boolean }]>([
    ['?settings=1&section=permissions', { view: 'settings', section: 'permissions' }, {}],
    ['?settings=1&section=nope', { view: 'settings', section: 'account' }, {}],
    ['?nav=insights&mobileView=clients', { view: 'sessions', nav: 'insights', mobileClients: true }, {}],
    ['?nav=bogus', { view: 'sessions', nav: 'sessions' }, {}],
    ['?addClient=1&upload=1', {}, { addClient: '', upload: false }],
    ['?addClient=Zoe%20P', {}, { addClient: 'Zoe P' }],
    ['?upload=1', {}, { upload: true }],
    ['?nav=schedule&newFor=c1', { nav: 'schedule' }, { newFor: 'c1' }],
    ['?nav=sessions&newFor=c1', { nav: 'sessions' }, { newFor: null }],
    ['?nav=schedule&scheduleSettings=1', { nav: 'schedule' }, { scheduleSettings: true, newFor: null }],
    ['?nav=insights&scheduleSettings=1', { nav: 'insights' }, { scheduleSettings: false }],
    ['?settings=1&section=account&nav=schedule&scheduleSettings=1', { view: 'settings' }, { scheduleSettings: false }],
    ['?nav=schedule&newFor=c1&scheduleSettings=1', { nav: 'schedule' }, { newFor: 'c1', scheduleSettings: false }],
    ['?nav=schedule&scheduleSettings=1&addClient=1', { nav: 'schedule' }, { addClient: '', scheduleSettings: false }],
  ])('%s', (search, state, extra) => {
    const a = parseQuery(new URLSearchParams(search));
    expect(a.state).toMatchObject(state);
    expect(a).toMatchObject(extra);
  });

  it('round-trips every state and keeps foreign keys', () => {
    for (const state of [
      { ...INITIAL_VIEW, nav: 'schedule' as const },
      { ...INITIAL_VIEW, nav: 'insights' as const, mobileClients: true },
      { ...INITIAL_VIEW, view: 'settings' as const, section: 'archivedClients' as const },
    ]) {
      const q = writeQuery(new URLSearchParams('foo=bar&upload=1&addClient=1&scheduleSettings=1'), state);
      expect(q.get('foo')).toBe('bar');
      expect(q.has('upload') || q.has('addClient') || q.has('scheduleSettings')).toBe(false);
      expect(parseQuery(q).state).toEqual(state);
    }
    expect(withoutShellKeys('?nav=schedule&tab=notes&settings=1')).toBe('?tab=notes');
    expect(toSection('helpCenter')).toBe('helpCenter');
  });

  it('links from other pages arrive as the same view or dialog', () => {
    const arrive = (href: string) => parseQuery(new URLSearchParams(href.slice(href.indexOf('?'))));
    expect(arrive(shellHref({ nav: 'insights' })).state.nav).toBe('insights');
    expect(arrive(shellHref({ settings: 'permissions' })).state).toMatchObject({ view: 'settings', section: 'permissions' });
    expect(arrive(shellHref({ addClient: 'Zoe & Co' })).addClient).toBe('Zoe & Co');
    expect(arrive(shellHref({ addClient: '' })).addClient).toBe('');
    expect(arrive(shellHref({ newFor: 'c1' }))).toMatchObject({ newFor: 'c1', state: { nav: 'schedule' } });
    expect(arrive(shellHref({ upload: true })).upload).toBe(true);
    expect(arrive(shellHref({ scheduleSettings: true }))).toMatchObject({ scheduleSettings: true, state: { view: 'sessions', nav: 'schedule' } });
  });

  it('shows the home view for schedule when the section is off', () => {
    expect(effectiveNav('schedule', false)).toBe('sessions');
    expect(effectiveNav('schedule', true)).toBe('schedule');
  });
});

describe('home grouping', () => {
  const labels = { today: 'Today', yesterday: 'Yesterday' };
  it.each(['UTC', 'Pacific/Kiritimati', 'America/Los_Angeles', 'Pacific/Pago_Pago', 'Asia/Kolkata'])('"2024-03-01" is 1 March in %s', (tz) => {
    process.env.TZ = tz;
    const d = sessionDay('2024-03-01');
    expect([d.getFullYear(), d.getMonth(), d.getDate()]).toEqual([2024, 2, 1]);
    const now = new Date(2024, 2, 2, 12);
    const groups = groupByDay(
      [
        { id: 'a', clientId: 'c', createdAt: '2024-02-20T10:00:00Z', sessionDate: '2024-03-01', durationSeconds: 3000 },
        { id: 'b', clientId: 'c', createdAt: '2024-02-20T10:00:00Z', sessionDate: '2024-02-27', durationSeconds: null },
      ],
      now,
      labels,
      'en-US',
    );
    expect(groups.map((g) => g.label)).toEqual(['Yesterday', 'February 27, Tuesday']);
  });

  it('labels today and sums the current month', () => {
    const now = new Date(2024, 2, 15, 12);
    const sessions = [
      { id: 'a', clientId: 'c1', createdAt: '', sessionDate: '2024-03-15', durationSeconds: 3000 },
      { id: 'b', clientId: 'c1', createdAt: '', sessionDate: '2024-03-02', durationSeconds: 2700 },
      { id: 'c', clientId: 'c2', createdAt: '', sessionDate: '2024-03-03', durationSeconds: null },
      { id: 'd', clientId: 'c3', createdAt: '', sessionDate: '2024-02-29', durationSeconds: 600 },
    ];
    expect(groupByDay(sessions, now, labels, 'en-US')[0].label).toBe('Today');
    expect(monthFigures(sessions, now)).toEqual({ sessions: 3, clients: 2, minutes: 95 });
  });
});

describe('shortcuts', () => {
  const ctx: ShortcutContext = { mac: false, desktop: true, inTextField: false, overlayOpen: false, scheduleEnabled: true, realClients: 10 };
  const key = (k: string, mods: Partial<{ metaKey: boolean; ctrlKey: boolean; altKey: boolean; shiftKey: boolean }> = {}, code?: string) => ({
    key: k, code, metaKey: false, ctrlKey: false, altKey: false, shiftKey: false, ...mods,
  });
  it.each<[string, ReturnType<typeof key>, Partial<ShortcutContext>, unknown]>([
    ['Ctrl+K', key('k', { ctrlKey: true }), {}, { kind: 'palette' }],
    ['Cmd+K on Linux too', key('k', { metaKey: true }), {}, { kind: 'palette' }],
    ['Ctrl+K in a text field', key('k', { ctrlKey: true }), { inTextField: true }, { kind: 'palette' }],
    ['Ctrl+,', key(',', { ctrlKey: true }), {}, { kind: 'settings' }],
    ['Ctrl+, in a field', key(',', { ctrlKey: true }), { inTextField: true }, null],
    ['Ctrl+S', key('s', { ctrlKey: true }), {}, { kind: 'schedule' }],
    ['Ctrl+S with the schedule off', key('s', { ctrlKey: true }), { scheduleEnabled: false }, null],
    ['Ctrl+S with a dialog open', key('s', { ctrlKey: true }), { overlayOpen: true }, null],
    ['Ctrl+I', key('i', { ctrlKey: true }), {}, { kind: 'insights' }],
    ['Cmd+I on a Mac', key('i', { metaKey: true }), { mac: true }, { kind: 'insights' }],
    ['Ctrl+I on a Mac is not primary', key('i', { ctrlKey: true }), { mac: true }, null],
    ['Ctrl+N', key('n', { ctrlKey: true }), {}, { kind: 'addClient' }],
    ['Alt+N in a browser', key('n', { altKey: true }, 'KeyN'), { desktop: false }, { kind: 'addClient' }],
    ['Ctrl+N in a browser does nothing', key('n', { ctrlKey: true }), { desktop: false }, null],
    ['Ctrl+9 with ten clients', key('9', { ctrlKey: true }, 'Digit9'), {}, { kind: 'client', index: 8 }],
    ['Ctrl+0', key('0', { ctrlKey: true }, 'Digit0'), {}, null],
    ['Ctrl+3 with two clients', key('3', { ctrlKey: true }, 'Digit3'), { realClients: 2 }, null],
    ['Alt+2 in a browser (layout symbol)', key('™', { altKey: true }, 'Digit2'), { desktop: false }, { kind: 'client', index: 1 }],
  ])('%s', (_n, e, over, want) => {
    expect(shortcutFor(e, { ...ctx, ...over })).toEqual(want);
  });

  it('labels', () => {
    expect(shortcutLabel('K', { mac: true })).toBe('⌘K');
    expect(shortcutLabel('K', { mac: false })).toBe('Ctrl+K');
    expect(shortcutLabel('3', { mac: false, browserAlt: true })).toBe('Alt+3');
    expect(shortcutLabel('3', { mac: true, browserAlt: true })).toBe('⌥3');
  });
});

describe('content search', () => {
  it('decodes exactly the five entities', () => {
    expect(decodeSnippet('a &amp;lt; &lt;b&gt; &quot;x&quot; &#39;y&#39; &nbsp;')).toBe('a &lt; <b> "x" \'y\' &nbsp;');
  });

  it('buckets', () => {
    expect([0, 1, 5, 6, 20, 21].map(resultBucket)).toEqual(['0', '1-5', '1-5', '6-20', '6-20', '21+']);
    expect(['abc', 'abcd', 'abcdefghij', 'abcdefghijk', 'тре'].map(queryLengthBucket)).toEqual(['1-3', '4-10', '4-10', '11+', '1-3']);
  });

  it('keeps at most 50 answers, dropping the oldest', () => {
    const c = new SearchCache();
    for (let i = 0; i < 51; i += 1) c.set(`q${i}`, []);
    expect(c.size).toBe(50);
    expect(c.get('q0')).toBeUndefined();
    expect(c.get('q50')).toEqual([]);
  });

  it('asks nothing for short queries or without a session, and caches answers', async () => {
    const rpc = vi.fn(async () => ({ data: [{ session_id: 's1', source: 'transcript', snippet: 'x &lt;y&gt;', client_name: 'A' }, { session_id: 's2', source: 'other' }], error: null }));
    const client = { rpc } as never;
    const cache = new SearchCache();
    expect(await searchContent(client, true, ' a ', cache)).toEqual([]);
    expect(await searchContent(client, false, 'abc', cache)).toEqual([]);
    const hits = await searchContent(client, true, ' abc ', cache);
    expect(hits).toEqual([{ sessionId: 's1', clientId: null, clientName: 'A', sessionDate: null, source: 'transcript', snippet: 'x <y>' }]);
    await searchContent(client, true, 'abc', cache);
    expect(rpc).toHaveBeenCalledTimes(1);
    expect(rpc).toHaveBeenCalledWith('search_session_content', { q: 'abc', max_results: 12 });
  });

  it('sends one event per surface and query a minute, after the search settles', () => {
    vi.useFakeTimers();
    let t = 0;
    const send = vi.fn();
    const a = new SearchAnalytics(send, () => t);
    a.settled('palette', 'dream', 3);
    vi.advanceTimersByTime(1499);
    expect(send).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(send).toHaveBeenCalledWith({ surface: 'palette', result_count_bucket: '1-5', query_length_bucket: '4-10' });
    t = 30_000;
    a.settled('palette', 'dream', 3);
    vi.advanceTimersByTime(1500);
    expect(send).toHaveBeenCalledTimes(1);
    t = 61_000;
    a.settled('palette', 'dream', 0);
    vi.advanceTimersByTime(1500);
    expect(send).toHaveBeenCalledTimes(2);
  });
});
