// The client recap: its data and decisions, the feedback link, headings, the exchange between
// windows and the card.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { fakeDesktop, noDesktop } from '../helpers';
import { readClientRecap, RecapResponder, type ClientRecap } from '@/features/quickStart/lib/recap';
import { shouldOffer, FeedbackLinks, FeedbackInvites, readLink } from '@/features/assistant/recap/feedbackLink';
import { safeHref, parsePointText, type Inline } from '@/features/assistant/recap/pointText';
import { blockHeadings, groupBlocks, noteBlocks, setPointDone, addSessionNote, removeSessionNote, nextSessionPreparation, editPoint, transcriptExcerpts } from '@/features/assistant/recap/notes';
import { AgreementHeadings, interleave } from '@/features/assistant/recap/headings';
import { requestChatRecap, requestWidgetRecap, hintDecision } from '@/features/assistant/recap/exchange';
import { RecapCard } from '@/features/assistant/recap/RecapCard';
import { getStrings } from '@/i18n';
import file from './cases/recapDecisions.json';
import { type FakeCloud, plain, withFakeCloud } from './harness';

let cloud: FakeCloud;
let sb: SupabaseClient;
let userId: string;
const NOW = Date.parse('2026-03-10T14:00:00Z');
const at = (s: string | null) => (s === null ? null : Date.parse(s));

withFakeCloud((s) => ({ cloud, sb, userId } = s));
beforeEach(() => {
  for (const t of ['clients', 'sessions', 'note_points', 'notes', 'transcripts', 'methodologies', 'client_agreement_headings', 'client_feedback_invites', 'session_notes', 'user_methodologies', 'therapist_profiles']) {
    cloud.tables.table(t).splice(0);
  }
});
afterEach(() => {
  cleanup();
  noDesktop();
});

describe('offer rule', () => {
  it.each(file.offer)('$name', (c) => {
    const i = c.in as { noteReady: boolean; linkActive: boolean; sessionCount: number; invite: { copiedAt: string | null; dismissedCount: number; dismissedAt: string | null } | null; lastOfferAt: string | null; lastSessionAt: string | null };
    const invite = i.invite ? { clientId: 'c', offeredAt: null, ...i.invite } : null;
    expect(shouldOffer({ ...i, invite, lastOfferAt: at(i.lastOfferAt), lastSessionAt: at(i.lastSessionAt), now: NOW })).toBe(c.expect);
  });
});

describe('recap decision', () => {
  it.each(file.recap)('$name', async (c) => {
    cloud.tables.seed('methodologies', userId, [{ id: 'm-group', slug: 'group_goal_100', sort_order: 1 }]);
    cloud.tables.seed('clients', userId, [{ id: 'c1', therapist_id: userId, display_name: 'Velna', methodology_id: null, method_override: null, ...c.client }]);
    cloud.tables.seed(
      'sessions',
      userId,
      c.sessions.map(([id, date, status, note], i) => ({ id, client_id: 'c1', session_date: date, status, note_status: note, created_at: `2026-03-0${i + 1}T10:00:00Z` })),
    );
    cloud.tables.seed(
      'note_points',
      userId,
      c.points.map(([id, block, text], i) => ({ id, session_id: 's1', block_key: block, text, done_at: null, transcript_segment_ids: [], created_at: `2026-03-01T10:0${i}:00Z` })),
    );
    const r = await readClientRecap(sb, 'c1');
    const got = r ? { sessionId: r.sessionId, processingDate: r.processingDate, demo: r.demo, points: r.points.map((p) => p.id) } : null;
    expect(got).toEqual(c.expect);
  });
});

describe('recap point text', () => {
  const flat = (nodes: Inline[]): string => nodes.map((n) => (n.kind === 'text' ? n.text : flat(n.children))).join('');
  it.each(file.links)('link sanitiser: $name', (c) => {
    expect(safeHref(c.href)).toBe(c.expect);
  });
  it.each(file.pointText)('$name', (c) => {
    const t = parsePointText(c.text);
    expect({ plain: flat(t.inline), hypothesis: t.hypothesis, status: t.status ? [t.status.word, t.status.kind] : null }).toEqual(c.expect);
  });
  it('reads bold, italics, strike-through, underline and links only', () => {
    const t = parsePointText('**Sleep** _diary_ ~~skip~~ __call__ [site](https://x.test) <b>raw</b>');
    expect(t.inline.map((n) => n.kind)).toEqual(['bold', 'text', 'italic', 'text', 'strike', 'text', 'underline', 'text', 'link', 'text']);
    expect(flat(t.inline)).toBe('Sleep diary skip call site <b>raw</b>');
  });
});

describe('note data', () => {
  const pts = (...keys: string[]) => keys.map((k, i) => ({ id: String(i), text: k, block_key: k }));
  it.each([
    ['CBT headings from keys and titles', [{ key: 'situation', title: 'Situation' }, { key: 'nextPlan', title: 'Next session plan' }], pts('nextPlan', 'extra', 'situation'), ['Situation', 'Next session plan', 'extra']],
    ['Gestalt headings as plain keys', ['contact', 'nextPlan'], pts('extra', 'nextPlan', 'contact'), ['contact', 'nextPlan', 'extra']],
    ['no block set keeps the order of the points', null, pts('nextPlan', 'extra', 'situation'), ['nextPlan', 'extra', 'situation']],
  ])('blocks follow the note headings: %s', (_n, blockSet, points, titles) => {
    expect(groupBlocks(blockHeadings(blockSet), points).map((b) => b.title)).toEqual(titles);
  });

  it('note blocks come from the latest note, empty blocks dropped', async () => {
    cloud.tables.seed('sessions', userId, [{ id: 's1', client_id: 'c1', session_date: '2026-03-01' }]);
    cloud.tables.seed('notes', userId, [
      { session_id: 's1', generated_at: '2026-03-01T10:00:00Z', block_set: ['old'] },
      { session_id: 's1', generated_at: '2026-03-02T10:00:00Z', block_set: [{ key: 'agreements', title: 'Agreed' }, { key: 'empty', title: 'Nothing' }] },
    ]);
    cloud.tables.seed('note_points', userId, [{ id: 'p', session_id: 's1', block_key: 'agreements', text: 'Walk', created_at: '2026-03-01T10:00:00Z' }]);
    expect(await noteBlocks(sb, 's1')).toEqual({ sessionDate: '2026-03-01', blocks: [{ key: 'agreements', title: 'Agreed', points: [{ id: 'p', text: 'Walk' }] }] });
  });

  it('editing a point stores the trimmed text as written by hand', async () => {
    cloud.tables.seed('note_points', userId, [{ id: 'p', text: 'old', source: 'ai', nli_status: 'passed', nli_min_score: 0.9 }]);
    expect(await editPoint(sb, 'p', '  new text ')).toBe(true);
    expect(cloud.tables.table('note_points')[0]).toMatchObject({ text: 'new text', source: 'manual', nli_status: null, nli_min_score: null });
    expect(await editPoint(sb, 'p', '   ')).toBe(false);
  });

  it('transcript excerpts come from the latest transcript of the latest ready session', async () => {
    cloud.tables.seed('sessions', userId, [{ id: 's1', client_id: 'c1', session_date: '2026-03-01', status: 'ready', note_status: 'ready' }]);
    cloud.tables.seed('transcripts', userId, [
      { session_id: 's1', created_at: '2026-03-01T10:00:00Z', segments: [{ id: 'old', text: 'old' }] },
      {
        session_id: 's1',
        created_at: '2026-03-02T10:00:00Z',
        segments: [
          { id: 'a', text: 'How are you?', speaker: 'Therapist', start: 1.5 },
          { text: 'Tired.', speaker_label: 'Клиент', start_seconds: 4 },
          { id: 'c', text: 'Hm', role: 'unknown', start_time: 9 },
        ],
      },
    ]);
    const got = await transcriptExcerpts(sb, 'c1', ['a', 'segment-1', 'c', 'old']);
    expect([...got.values()]).toEqual([
      { id: 'a', text: 'How are you?', sessionId: 's1', speakerRole: 'therapist', startSeconds: 1.5 },
      { id: 'segment-1', text: 'Tired.', sessionId: 's1', speakerRole: 'client', startSeconds: 4 },
      { id: 'c', text: 'Hm', sessionId: 's1', speakerRole: null, startSeconds: 9 },
    ]);
  });

  it('a tick needs a point that is not deleted', async () => {
    cloud.tables.seed('note_points', userId, [
      { id: 'live', session_id: 's1', deleted_at: null, done_at: null },
      { id: 'gone', session_id: 's1', deleted_at: '2026-03-01T00:00:00Z', done_at: null },
    ]);
    expect(await setPointDone(sb, 'live', true, () => NOW)).toBe(true);
    expect(cloud.tables.table('note_points').find((r) => r.id === 'live').done_at).toBe(new Date(NOW).toISOString());
    expect(await setPointDone(sb, 'gone', true)).toBe(false);
  });

  it('session notes take the next position and announce the change', async () => {
    const seen: unknown[] = [];
    const onChange = (e: Event) => seen.push((e as CustomEvent).detail);
    window.addEventListener('vantor:note-points-changed', onChange);
    const a = await addSessionNote(sb, 's1', ' first ');
    const b = await addSessionNote(sb, 's1', 'second');
    expect(cloud.tables.table('session_notes').map((r) => [r.text, r.position, r.therapist_id])).toEqual([['first', 0, userId], ['second', 1, userId]]);
    expect(await addSessionNote(sb, 's1', '  ')).toEqual({ status: 'failed' });
    if (a.status === 'added') expect(await removeSessionNote(sb, 's1', a.pointId)).toBe(true);
    expect(b.status).toBe('added');
    expect(seen).toEqual([{ sessionId: 's1' }, { sessionId: 's1' }, { sessionId: 's1' }]);
    window.removeEventListener('vantor:note-points-changed', onChange);
  });

  it('the next session preparation counts sessions and picks the client methodology', async () => {
    cloud.tables.seed('methodologies', userId, [{ id: 'm1', slug: 'cbt', sort_order: 1 }, { id: 'm2', slug: 'gestalt', sort_order: 2 }]);
    cloud.tables.seed('clients', userId, [{ id: 'c1', methodology_id: null, method_override: 'gestalt' }]);
    cloud.tables.seed('sessions', userId, [{ id: 's1', client_id: 'c1' }, { id: 's2', client_id: 'c1' }]);
    const prep = await nextSessionPreparation(sb, 'c1');
    expect(prep).toMatchObject({ sessionNumber: 3, defaultMethodologyId: 'm2' });
    expect(prep?.methodologies.map((m) => m.slug)).toEqual(['cbt', 'gestalt']);
  });
});

describe('feedback link', () => {
  it('reads only replies with a valid token and an active flag', () => {
    expect(readLink({ token: 'x'.repeat(22), active: true }, 'https://vantor.test/')).toEqual({ token: 'x'.repeat(22), active: true, url: `https://vantor.test/f/${'x'.repeat(22)}` });
    expect(readLink({ token: 'short', active: true }, 'h')).toBeNull();
    expect(readLink({ token: 'x'.repeat(22) + '!', active: true }, 'h')).toBeNull();
    expect(readLink({ token: 'x'.repeat(22) }, 'h')).toBeNull();
  });

  it('copies while active, refuses while switched off, records the copy for the client', async () => {
    const links = new FeedbackLinks(sb, 'https://vantor.test');
    const events: unknown[] = [];
    const copied: string[] = [];
    const opts = { via: 'recap', clientId: 'c1', copy: async (t: Promise<string>) => void copied.push(await t), track: (e: string, p: unknown) => void events.push([e, p]), now: () => NOW };
    expect(await links.copy('text', { ...opts, template: 'Please leave feedback: {url}' })).toEqual({ ok: true });
    expect(copied[0]).toMatch(/^Please leave feedback: https:\/\/vantor\.test\/f\/[A-Za-z0-9_-]{22,64}$/);
    expect(events).toEqual([['feedback_link_copied', { via: 'recap', kind: 'text' }]]);
    expect(cloud.tables.table('client_feedback_invites')).toMatchObject([{ therapist_id: userId, client_id: 'c1', copied_at: new Date(NOW).toISOString() }]);
    expect('link' in (await links.link('disable'))).toBe(true);
    expect(await links.copy('link', opts)).toEqual({ ok: false, error: 'link_disabled' });
    links.reset();
    const enabled = await links.link('enable');
    expect('link' in enabled && enabled.link.active).toBe(true);
  });

  it('summary and hiding read the service replies', async () => {
    const links = new FeedbackLinks(sb, 'https://vantor.test');
    expect(await links.summary(3)).toMatchObject({ state: 'empty', months: 3 });
    cloud.tables.seed('client_feedback_answers', userId, [{ id: 'answer-1', created_at: new Date(NOW).toISOString(), scores: [4, 4, 4, 4], helps: 'Being heard' }]);
    expect(await links.hide('answer-1:helps')).toBe(true);
    expect(cloud.tables.visible('client_feedback_answers', userId)[0].hidden).toBe(true);
    expect(await links.hide('answer-2')).toBe(false);
    expect(await links.hide('')).toBe(false);
  });

  it('dismissing counts up to ten and offering records the time', async () => {
    const invites = new FeedbackInvites(sb, () => NOW);
    for (let i = 0; i < 12; i += 1) await invites.dismiss('c1');
    expect((await invites.forClient('c1'))?.dismissedCount).toBe(10);
    await invites.offered('c2');
    expect(await invites.lastOfferAt()).toBe(NOW);
  });
});

describe('agreement headings', () => {
  it('interleaves headings before the first point after their anchor; missing anchors go last', () => {
    const h = (id: string, afterPointId: string | null, position: number) => ({ id, clientId: 'c', text: id, afterPointId, position });
    expect(interleave(['p1', 'p2', 'p3'], [h('top', null, 1), h('mid', 'p1', 2), h('lost', 'zz', 3), h('end', 'p3', 4)])).toEqual([
      { kind: 'heading', headingId: 'top' },
      { kind: 'point', pointId: 'p1' },
      { kind: 'heading', headingId: 'mid' },
      { kind: 'point', pointId: 'p2' },
      { kind: 'point', pointId: 'p3' },
      { kind: 'heading', headingId: 'end' },
      { kind: 'heading', headingId: 'lost' },
    ]);
  });

  it('a draft is stored once named; a failed write reloads from the service', async () => {
    let n = 0;
    const headings = new AgreementHeadings(sb, () => `h${(n += 1)}`);
    const id = headings.add('c1', 'p1');
    expect(cloud.tables.table('client_agreement_headings')).toHaveLength(0);
    expect(await headings.rename('c1', id, ' Between sessions ')).toBe(true);
    expect(cloud.tables.table('client_agreement_headings')).toMatchObject([{ id, client_id: 'c1', text: 'Between sessions', after_point_id: 'p1', position: 1 }]);
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'client_agreement_headings', method: 'PATCH' }) });
    expect(await headings.rename('c1', id, 'Changed')).toBe(false);
    expect(headings.headings('c1').map((x) => x.text)).toEqual(['Between sessions']);
    expect(await headings.move('c1', id, 'p2')).toBe(true);
    expect(cloud.tables.table('client_agreement_headings')[0]).toMatchObject({ after_point_id: 'p2', position: 2 });
    expect(await headings.remove('c1', id)).toBe(true);
    expect(cloud.tables.table('client_agreement_headings')).toHaveLength(0);
  });
});

const RECAP: ClientRecap = {
  sessionId: 's1',
  sessionDate: '2026-03-01',
  processingDate: null,
  demo: false,
  points: [
    { id: 'p1', text: 'Ask about **sleep** (hypothesis)', blockKey: 'nextPlan', doneAt: null, segmentIds: [] },
    { id: 'p2', text: 'Read [this](javascript:alert(1)) and [that](https://ok.test)', blockKey: 'agreements', doneAt: null, segmentIds: [] },
  ],
};

describe('recap exchange between windows', () => {
  it('the chat window asks the main window and gets the recap kept for that client', async () => {
    fakeDesktop();
    const reads: string[] = [];
    const responder = new RecapResponder({ read: async (id) => (reads.push(id), RECAP), recapOn: () => true, hints: () => true });
    const stop = responder.start();
    await new Promise((r) => setTimeout(r, 0));
    const widget = await requestWidgetRecap('c1', 2_000);
    expect(widget).toEqual({ summary: { sessionId: 's1', date: '2026-03-01', processingDate: null, plan: 1, agreed: 1 }, hints: true });
    expect(await requestChatRecap('c1', 2_000)).toEqual(RECAP);
    expect(reads).toEqual(['c1']);
    expect(await requestChatRecap('c2', 2_000)).toEqual(RECAP);
    expect(reads).toEqual(['c1', 'c2']);
    stop();
  });

  it('a saved tick reaches the other windows, drops the session data and is counted', async () => {
    const { recordTick, onPointDone } = await import('@/features/assistant/recap/exchange');
    fakeDesktop();
    const heard: unknown[] = [];
    const stop = onPointDone((p) => heard.push(p));
    const dropped: unknown[] = [];
    const onDrop = (e: Event) => dropped.push((e as CustomEvent).detail);
    window.addEventListener('vantor:session-data-dropped', onDrop);
    await new Promise((r) => setTimeout(r, 0));
    const tracked: unknown[] = [];
    recordTick({ pointId: 'p1', doneAt: '2026-03-10T14:00:00Z', sessionId: 's1' }, (e, p) => tracked.push([e, p]));
    await new Promise((r) => setTimeout(r, 20));
    expect(heard).toEqual([{ pointId: 'p1', doneAt: '2026-03-10T14:00:00Z' }]);
    expect(dropped).toEqual([{ sessionId: 's1' }]);
    expect(tracked).toEqual([['vaxo_widget_recap_ticked', { done: true }]]);
    stop();
    window.removeEventListener('vantor:session-data-dropped', onDrop);
  });

  it('silence counts as no answer', async () => {
    fakeDesktop();
    expect(await requestChatRecap('c1', 30)).toBeNull();
  });

  it('the widget hint waits three seconds and needs open items', () => {
    const summary = { sessionId: 's', date: 'd', processingDate: null, plan: 1, agreed: 0 };
    expect(hintDecision({ openedAt: 0, answeredAt: 100, now: 2_999, paused: false, busy: false, summary })).toBe('wait');
    expect(hintDecision({ openedAt: 0, answeredAt: 100, now: 3_000, paused: false, busy: false, summary })).toBe('show');
    expect(hintDecision({ openedAt: 0, answeredAt: 100, now: 9_000, paused: true, busy: false, summary })).toBe('wait');
    expect(hintDecision({ openedAt: 0, answeredAt: 100, now: 9_000, paused: false, busy: false, summary: { ...summary, plan: 0 } })).toBe('none');
  });
});

describe('recap card', () => {
  const strings = getStrings('en').vaxoAssistant.recap;
  const renderCard = (over: Partial<Parameters<typeof RecapCard>[0]> = {}) => {
    const calls = { opened: [] as string[], asked: [] as string[], links: [] as string[] };
    render(
      <RecapCard
        recap={RECAP}
        strings={strings}
        locale="en"
        reducedMotion
        ask={(q) => calls.asked.push(q)}
        openNote={(id) => calls.opened.push(id)}
        openLink={(h) => calls.links.push(h)}
        setDone={async () => true}
        {...over}
      />,
    );
    return calls;
  };

  it('shows the lead, the two lists, the hypothesis mark and only safe links', () => {
    const calls = renderCard();
    expect(plain(screen.getByText(/Here is the last session/).textContent ?? '')).toBe('Here is the last session, Mar 1.');
    expect(screen.getByText('For today')).toBeTruthy();
    expect(screen.getByText('Agreed')).toBeTruthy();
    expect(screen.getByText('hypothesis')).toBeTruthy();
    expect(screen.getByText('this').closest('a')).toBeNull();
    fireEvent.click(screen.getByText('that'));
    expect(calls.links).toEqual(['https://ok.test/']);
    fireEvent.click(screen.getByRole('button', { name: /What happened/ }));
    expect(calls.asked).toHaveLength(1);
  });

  it('a tick saves and folds the item; a refused tick reverts with the error', async () => {
    const setDone = vi.fn(async () => true);
    renderCard({ setDone });
    const ticks = screen.getAllByRole('checkbox');
    await act(async () => {
      fireEvent.click(ticks[0]);
    });
    expect(setDone).toHaveBeenCalledWith('p1', true);
    expect(screen.getByRole('button', { name: /Done: 1/ })).toBeTruthy();
    cleanup();
    renderCard({ setDone: async () => false });
    await act(async () => {
      fireEvent.click(screen.getAllByRole('checkbox')[0]);
    });
    expect(screen.getAllByRole('checkbox')[0].getAttribute('aria-checked')).toBe('false');
    expect(plain(screen.getByRole('alert').textContent ?? '')).toBe('Could not save the tick. Try again');
  });

  it('no points: the empty lead and no question button; inline mode has no Open note', () => {
    renderCard({ recap: { ...RECAP, points: [] }, inline: true });
    expect(plain(screen.getByText(/has no plan/).textContent ?? '')).toBe('The note from Mar 1 has no plan or agreements.');
    expect(screen.queryByRole('button', { name: /Open note/ })).toBeNull();
    expect(screen.queryByRole('button', { name: /What happened/ })).toBeNull();
  });
});
