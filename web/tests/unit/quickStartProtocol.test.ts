import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeDesktop, flush, noDesktop } from './helpers';
import { emit, listenReady } from '@/desktop';
import {
  EV,
  parseChoice,
  parseReflect,
  parseShort,
  requestClientList,
  requestCreateClient,
  suggestionLabels,
} from '@/features/quickStart/lib/protocol';
import { QuickStartResponder, type ResponderDeps } from '@/features/quickStart/lib/responder';
import { RecapResponder, summarize, type ClientRecap } from '@/features/quickStart/lib/recap';
import { buildChoice, historiesFrom, reasonMeta, scheduledManyText } from '@/features/quickStart/lib/suggest';
import { endAskNoLabel, endAskReason, endAskTitle, parseEndAsk, plannedEnd, scheduleEndFor } from '@/features/recording/lib/endAsk';
import { splitPoints } from '@/features/widget/lib/reflect';
import { getStrings } from '@/i18n';
import type { DraftView } from '@/features/recording/lib/drafts';
import { registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import { firstBlockKey } from '@/features/quickStart/lib/notePoints';

const en = getStrings('en');

let fake: ReturnType<typeof fakeDesktop>;
beforeEach(() => {
  fake = fakeDesktop({ label: 'widget' });
});
afterEach(() => {
  noDesktop();
  vi.useRealTimers();
});

async function heard(event: string): Promise<unknown[]> {
  const got: unknown[] = [];
  await listenReady<unknown>(event, (p) => got.push(p));
  return got;
}
const plain = (v: unknown) => JSON.parse(JSON.stringify(v).replace(/\u00a0|\\u00a0/gi, ' '));

describe('widget requests to the main window', () => {
  it('takes the first valid answer with its own id and ignores the rest', async () => {
    const requests = await heard(EV.clientsRequest);
    const pending = requestClientList();
    await flush();
    const { requestId } = requests[0] as { requestId: number };
    await emit(EV.clients, { requestId: requestId + 100, ok: true, clients: [{ id: 'x', label: 'Other widget' }] });
    await emit(EV.clients, { requestId, ok: 'yes', clients: [] });
    await emit(EV.clients, { requestId, ok: true, clients: [{ id: 'c1', label: 'Anna K.' }, { id: '', label: 'broken' }] });
    await emit(EV.clients, { requestId, ok: true, clients: [] });
    expect(await pending).toEqual([{ id: 'c1', label: 'Anna K.', avatar: '' }]);
  });

  it('silence is no answer: null after the time-out; a refused list is no list', async () => {
    vi.useFakeTimers();
    const none = requestClientList();
    await vi.advanceTimersByTimeAsync(8_000);
    expect(await none).toBeNull();
    const requests = await heard(EV.createClient);
    const created = requestCreateClient('Mira');
    await vi.advanceTimersByTimeAsync(0);
    expect(requests[0]).toMatchObject({ name: 'Mira' });
    await emit(EV.clientCreated, { requestId: (requests[0] as { requestId: number }).requestId, client: null });
    expect(await created).toEqual({ client: null });
  });

  it('validates what the receivers accept', () => {
    expect(parseChoice({ requestId: 3, suggestions: [{ id: 'a', label: 'A', avatar: '', meta: '' }], scheduledNow: [] })).not.toBeNull();
    expect(parseChoice({ requestId: 3, suggestions: [{ id: 'a', label: 'A', avatar: '' }], scheduledNow: [] })).toBeNull();
    expect(parseReflect({ family: 'recording-12', texts: [' ', 'one'], clientId: '' })).toEqual({ family: 'recording-12', texts: ['one'], locale: 'en' });
    expect(parseReflect({ family: 'recording-12', texts: ['  '] })).toBeNull();
    expect(parseReflect({ family: 'recording-x', texts: ['a'] })).toBeNull();
    expect(parseShort({ family: 'recording-5', save: 'true' })).toBeNull();
  });

  it('labels suggestions by first word unless two share it', () => {
    expect(suggestionLabels([{ label: 'Anna K.' }, { label: 'Boris P.' }])).toEqual(['Anna', 'Boris']);
    expect(suggestionLabels([{ label: 'Anna K.' }, { label: 'Anna M.' }])).toEqual(['Anna K.', 'Anna M.']);
  });
});

const draft = (over: Partial<DraftView>): DraftView =>
  ({
    id: 'draft-1-1', path: '/rec/recording-1.flac', family: 'recording-1', created_at_ms: 1, status: 'processing', client: null,
    session_id: null, uploaded_at_ms: null, notes: [], quality_flags: null, ...over,
  }) as DraftView;

function responder(over: Partial<ResponderDeps> = {}) {
  let t = 0;
  const calls: string[] = [];
  const deps: ResponderDeps = {
    enabled: () => true,
    locale: () => 'en',
    clients: async () => [{ id: 'c1', label: 'Anna K.', avatar: '' }],
    createClient: async (name) => ({ id: `new-${name}`, label: name, avatar: '' }),
    choice: async () => ({ suggestions: [], scheduledNow: [] }),
    listDrafts: async () => [],
    setDraftClient: async (id, c) => calls.push(`client ${id} ${c.id}`),
    upload: async (clientId, path) => calls.push(`upload ${clientId} ${path}`),
    revealMain: () => calls.push('reveal'),
    askWhose: (family, s) => calls.push(`ask ${family} ${s.length}`),
    signedIn: async () => true,
    strings: () => en,
    addPoints: async (sessionId, texts) => (calls.push(`points ${sessionId} ${texts.join('|')}`), sessionId !== 'gone'),
    sessionExists: async (sessionId) => sessionId !== 'gone',
    previousSession: async () => 'prev-1',
    now: () => t,
    sleep: async (ms) => {
      t += ms;
    },
    ...over,
  };
  return { r: new QuickStartResponder(deps), calls, deps };
}

describe('main window side', () => {
  it('attach waits for the draft to be ready, then gives it the client and uploads', async () => {
    const states = ['processing', 'processing', 'ready'];
    let reads = 0;
    const { r, calls } = responder({ listDrafts: async () => [draft({ status: states[Math.min(reads++, 2)] as DraftView['status'] })] });
    await r.attach('recording-1', 'c1');
    expect(reads).toBe(3);
    expect(calls).toEqual(['client draft-1-1 c1', 'upload c1 /rec/recording-1.flac']);
  });

  it.each([
    ['the draft already has a session', [draft({ status: 'ready', session_id: 's1' })], 'c1'],
    ['the draft already has a client', [draft({ status: 'ready', client: { id: 'c2', label: '', avatar: '' } })], 'c1'],
    ['the draft is gone', [], 'c1'],
    ['the client is not in the list', [draft({ status: 'ready' })], 'zz'],
  ])('attach does nothing when %s', async (_n, drafts, clientId) => {
    const { r, calls } = responder({ listDrafts: async () => drafts });
    await r.attach('recording-1', clientId);
    expect(calls).toEqual([]);
  });

  it('attach gives up after twenty minutes of a draft that never becomes ready', async () => {
    const { r, calls, deps } = responder({ listDrafts: async () => [draft({})] });
    await r.attach('recording-1', 'c1');
    expect(deps.now()).toBeGreaterThan(1_200_000);
    expect(calls).toEqual([]);
  });

  it('a failing suggestion answers the empty choice with the request id; creations run one at a time', async () => {
    const choices = await heard(EV.choice);
    const { r } = responder({ choice: async () => Promise.reject(new Error('down')) });
    await r.answerChoice({ requestId: 7, locale: 'ru' });
    expect(choices).toEqual([{ requestId: 7, suggestions: [], scheduledNow: [] }]);

    let running = 0;
    let most = 0;
    const created = await heard(EV.clientCreated);
    const slow = responder({
      createClient: async (name) => {
        running++;
        most = Math.max(most, running);
        await flush();
        running--;
        return { id: name, label: name, avatar: 'x' };
      },
    }).r;
    await Promise.all([slow.answerCreate({ requestId: 1, name: ' A ' }), slow.answerCreate({ requestId: 2, name: '  ' }), slow.answerCreate({ requestId: 3, name: 'B' })]);
    expect(most).toBe(1);
    expect(created).toEqual([
      { requestId: 1, client: { id: 'A', label: 'A', avatar: '' } },
      { requestId: 2, client: null },
      { requestId: 3, client: { id: 'B', label: 'B', avatar: '' } },
    ]);
  });

  it('raises the client question for the newest recent ready draft without a client', async () => {
    const now = 200_000_000;
    const { r } = responder({
      now: () => now,
      listDrafts: async () => [
        draft({ id: 'draft-1-1', family: 'recording-1', created_at_ms: now - 90_000_000, status: 'ready' }),
        draft({ id: 'draft-2-1', family: 'recording-2', created_at_ms: now - 1000, status: 'ready', uploaded_at_ms: 5 }),
        draft({ id: 'draft-3-1', family: 'recording-3', created_at_ms: now - 5000, status: 'ready' }),
        draft({ id: 'draft-4-1', family: 'recording-4', created_at_ms: now - 6000, status: 'ready' }),
      ],
    });
    const reports: unknown[] = [];
    fake.control.setCommand('after_stop_report', (a: { report: unknown }) => void reports.push(a.report));
    await r.raiseAsk();
    expect(reports).toEqual([{ type: 'raiseAsk', family: 'recording-3' }]);
  });
});

describe('dictated thoughts in the main window', () => {
  let toasts: Map<string, Toast>;
  beforeEach(() => {
    resetToastsForTests();
    toasts = new Map();
    registerToastHost({ show: (t) => void toasts.set(t.key ?? '', t), hide: (k) => void toasts.delete(k) });
  });

  it('go to the session announced for the family, else to the one the draft gets bound to', async () => {
    const { r, calls } = responder();
    r.noteSessionCreated({ sessionId: 's-9', clientId: 'c1', path: '/rec/recording-9.flac' });
    await r.reflect({ family: 'recording-9', texts: ['a', 'b'], locale: 'en' });
    let reads = 0;
    const polled = responder({ listDrafts: async () => [draft({ session_id: reads++ < 2 ? null : 's-1' })] });
    await polled.r.reflect({ family: 'recording-1', texts: ['c'], locale: 'en' });
    expect([...calls, ...polled.calls]).toEqual(['points s-9 a|b', 'points s-1 c']);
    expect(toasts.size).toBe(0);
  });

  it('thoughts of a deleted session can go to the client\'s last session', async () => {
    const { r, calls } = responder({ listDrafts: async () => [draft({ session_id: 'gone' })] });
    await r.reflect({ family: 'recording-1', texts: ['a'], locale: 'en', clientId: 'c1', clientName: 'Anna' });
    const t = [...toasts.values()][0];
    expect(plain(t.title)).toBe('The session was deleted, but your thoughts are left');
    expect(plain(t.actions!.map((a) => a.label))).toEqual(['Add to Anna’s last session', 'Discard']);
    t.actions![0].onClick();
    await flush();
    expect(calls).toEqual(['points gone a', 'points prev-1 a']);
    expect(plain([...toasts.values()][0].title)).toBe('Added to the last session');
  });

  it('without a client a failure offers Retry', async () => {
    const { r, calls } = responder({ listDrafts: async () => [draft({ session_id: 'gone' })] });
    await r.reflect({ family: 'recording-1', texts: ['a'], locale: 'en' });
    const t = [...toasts.values()][0];
    expect(plain(t.title)).toBe('Couldn’t add the thoughts to the Note');
    t.actions![0].onClick();
    await flush();
    expect(calls).toEqual(['points gone a', 'points gone a']);
  });

  it('the first block of the latest note takes the thoughts', () => {
    expect(firstBlockKey(['nextPlan', 'context'])).toBe('nextPlan');
    expect(firstBlockKey([{ key: 'themes', title: 'Themes' }])).toBe('themes');
    expect(firstBlockKey(null)).toBe('context');
  });
});

describe('recap answers', () => {
  const recap: ClientRecap = {
    sessionId: 's1', sessionDate: '2026-12-01', processingDate: null, demo: false,
    points: [
      { id: 'p1', text: 'a', blockKey: 'nextPlan', doneAt: null, segmentIds: [] },
      { id: 'p2', text: 'b', blockKey: 'nextPlan', doneAt: '2026-12-02', segmentIds: [] },
      { id: 'p3', text: 'c', blockKey: 'agreements', doneAt: null, segmentIds: [] },
    ],
  };

  it('the widget gets open counts; the chat gets the kept recap once, then a fresh read', async () => {
    let reads = 0;
    const r = new RecapResponder({ read: async () => (reads++, recap), recapOn: () => true, hints: () => true });
    const widget = await heard('vantor-vaxo-widget-recap');
    const chat = await heard('vantor-vaxo-chat-recap');
    await r.answerWidget({ clientId: 'c1' });
    expect(widget).toEqual([{ clientId: 'c1', summary: { sessionId: 's1', date: '2026-12-01', processingDate: null, plan: 1, agreed: 1 }, hints: true }]);
    await r.answerChat({ clientId: 'c1' });
    await r.answerChat({ clientId: 'c1' });
    expect(reads).toBe(2);
    expect(chat).toEqual([{ clientId: 'c1', recap }, { clientId: 'c1', recap }]);
  });

  it('with the recap flags off or a failing read the summary is null', async () => {
    const off = new RecapResponder({ read: async () => recap, recapOn: () => false, hints: () => false });
    const failing = new RecapResponder({ read: () => Promise.reject(new Error('x')), recapOn: () => true, hints: () => true });
    const widget = await heard('vantor-vaxo-widget-recap');
    await off.answerWidget({ clientId: 'c1' });
    await failing.answerWidget({ clientId: 'c2' });
    await failing.answerWidget({ clientId: '' });
    expect(widget).toEqual([
      { clientId: 'c1', summary: null, hints: false },
      { clientId: 'c2', summary: null, hints: true },
    ]);
    expect(summarize(null)).toBeNull();
  });
});

describe('suggestion texts', () => {
  const at = (y: number, m: number, d: number, h: number, min: number) => new Date(y, m - 1, d, h, min).getTime();

  it('three Thursdays at 18:00 give the slot reason with its streak', () => {
    const now = at(2026, 12, 17, 18, 20); // a Thursday
    const histories = historiesFrom(
      [{ id: 'c1', created_at: '2026-01-01T00:00:00Z', archived_at: null }],
      [[11, 26], [12, 3], [12, 10]].map(([m, d]) => ({
        client_id: 'c1',
        session_date: `2026-${m}-${String(d).padStart(2, '0')}`,
        created_at: new Date(at(2026, m, d, 18, 50)).toISOString(),
        capture_source: 'recording',
        transcripts: [{ duration_seconds: 3000 }],
      })),
    );
    expect(histories[0].timedStarts).toHaveLength(3);
    const choice = buildChoice({
      clients: [{ id: 'c1', label: 'Anna K.', avatar: '' }],
      histories,
      bookedNow: [],
      bookedToday: new Set(),
      now,
      strings: en,
      locale: 'en-GB',
    });
    expect(plain(choice.suggestions)).toEqual([{ id: 'c1', label: 'Anna K.', avatar: '', meta: 'Thursdays at 18:00, 3 weeks in a row' }]);
    expect(buildChoice({ clients: [{ id: 'c1', label: 'A', avatar: '' }], histories, bookedNow: [], bookedToday: new Set(['c1']), now, strings: en, locale: 'en' }).suggestions).toEqual([]);
  });

  it('booked clients come first with the booking time; other reasons in Russian decline', () => {
    const choice = buildChoice({
      clients: [
        { id: 'c1', label: 'Anna', avatar: '' },
        { id: 'c2', label: 'Boris', avatar: '' },
      ],
      histories: null,
      bookedNow: [
        { clientId: 'c2', startMs: new Date(2026, 0, 5, 10, 0).getTime() },
        { clientId: 'c1', startMs: new Date(2026, 0, 5, 10, 0).getTime() },
        { clientId: 'c2', startMs: new Date(2026, 0, 5, 10, 30).getTime() },
      ],
      bookedToday: new Set(),
      now: 0,
      strings: en,
      locale: 'en-GB',
    });
    expect(choice.suggestions.map((c) => [c.id, c.meta])).toEqual([['c2', '10:00'], ['c1', '10:00']]);
    expect(choice.scheduledNow).toHaveLength(2);
    expect(plain(scheduledManyText(2, '10:00', en, 'en'))).toBe('Two clients at 10:00:');
    const ru = getStrings('ru');
    expect(plain(reasonMeta({ kind: 'rhythm', daysAgo: 5 }, ru, 'ru'))).toBe('последняя сессия 5 дней назад');
    expect(plain(reasonMeta({ kind: 'rhythm', daysAgo: 1 }, en, 'en'))).toBe('last session 1 day ago');
    expect(plain(scheduledManyText(5, '10:00', ru, 'ru'))).toBe('5 клиентов в 10:00:');
  });
});

describe('end-ask texts and dictated points', () => {
  it('names the question by its signal', () => {
    const call = parseEndAsk({ signal: 'call', source: 'Zoom', plannedEndMs: null, plannedMinutes: null, plannedFromSchedule: false })!;
    expect(plain([endAskTitle(call, en), endAskReason(call, en, 'en'), endAskNoLabel(call, en)])).toEqual(['Did the call end?', 'Zoom is no longer using the mic', 'No']);
    const time = parseEndAsk({ signal: 'time', source: null, plannedEndMs: null, plannedMinutes: null, plannedFromSchedule: false })!;
    expect(plain([endAskTitle(time, en), endAskReason(time, en, 'en'), endAskNoLabel(time, en)])).toEqual(['Did the session end?', 'Sessions usually run 50 min, and it went quiet', '10 more minutes']);
    const scheduled = parseEndAsk({ signal: 'time', plannedEndMs: new Date(2026, 0, 1, 9, 5).getTime(), plannedFromSchedule: true })!;
    expect(plain(endAskReason(scheduled, en, 'en-GB'))).toBe('Scheduled until 09:05, and it went quiet');
    expect(parseEndAsk({ signal: 'bye' })).toBeNull();
  });

  it('splits sentences and spoken enumerations into points', () => {
    expect(splitPoints('First, sleep got better. Second we talk about work next week!\n\nAlso the mother')).toEqual([
      'First, sleep got better.',
      'Second we talk about work next week!',
      'Also the mother',
    ]);
    expect(splitPoints('Во-первых, сон. Во-вторых работа, также семья')).toEqual(['Во-первых, сон.', 'Во-вторых работа', 'также семья']);
    expect(splitPoints('   ')).toEqual([]);
  });
});

describe('planned end of a recording', () => {
  it('takes the median of past sessions of ten minutes or more, 50 minutes without any', () => {
    expect(plannedEnd({ startedAtMs: 0, scheduleEndMs: null, pastDurationsSec: [700, 1300, 3000, 500] })).toEqual({ endMs: 22 * 60_000, fromSchedule: false });
    expect(plannedEnd({ startedAtMs: 0, scheduleEndMs: null, pastDurationsSec: [700, 1300] })).toEqual({ endMs: 17 * 60_000, fromSchedule: false });
    expect(plannedEnd({ startedAtMs: 1000, scheduleEndMs: null, pastDurationsSec: [300] })).toEqual({ endMs: 1000 + 50 * 60_000, fromSchedule: false });
    expect(plannedEnd({ startedAtMs: 1000, scheduleEndMs: 900, pastDurationsSec: [] }).fromSchedule).toBe(false);
    expect(plannedEnd({ startedAtMs: 1000, scheduleEndMs: 5000, pastDurationsSec: [] })).toEqual({ endMs: 5000, fromSchedule: true });
  });

  it('the client\'s appointment held now (from ten minutes before it) gives the end', () => {
    const appt = (over: Partial<Parameters<typeof scheduleEndFor>[0][number]>) => ({ clientId: 'c1', startMin: 600, durationMin: 50, kind: 'appointment', status: 'confirmed', booking: false, ...over });
    const at = (h: number, m: number) => new Date(2026, 2, 10, h, m).getTime();
    const day = [appt({ clientId: 'c2', startMin: 540 }), appt({})];
    expect(scheduleEndFor(day, 'c1', at(9, 50))).toBe(at(10, 50));
    expect(scheduleEndFor(day, 'c1', at(9, 49))).toBeNull();
    expect(scheduleEndFor(day, 'c1', at(10, 50))).toBeNull();
    expect(scheduleEndFor([appt({ status: 'declined' })], 'c1', at(10, 0))).toBeNull();
    expect(scheduleEndFor([appt({ booking: true })], 'c1', at(10, 0))).toBeNull();
  });
});
