// The offer to send a client the feedback link after a ready note, over the fake cloud: the offer
// rule on real invite records and sessions, the copy and the dismissal it records, and the
// moments the assistant holds it back.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { clientFeedback as en } from '@/i18n/locales/en/clientFeedback';
import type { Toast } from '@/lib/toast';
import { assistantSessionHooks } from '@/features/assistant/dock/sessionHooks';
import { clientSessions, offerFeedbackLink, type FeedbackOfferDeps } from '@/features/assistant/feedback/notices';
import { FeedbackInvites } from '@/features/assistant/recap/feedbackLink';
import { type FakeCloud, withFakeCloud } from './harness';
import { makeStore } from './conversationKit';

let cloud: FakeCloud;
let sb: SupabaseClient;
let userId: string;
withFakeCloud((s) => ({ cloud, sb, userId } = s));

const DAY = 86_400_000;
const NOW = Date.parse('2026-03-10T14:00:00Z');
const LINK = { link: { token: 'a'.repeat(22), active: true, url: 'https://vantor.test/f/' + 'a'.repeat(22) } };

beforeEach(() => {
  for (const t of ['sessions', 'client_feedback_invites']) cloud.tables.table(t).splice(0);
});

function sessions(clientId: string, dates: string[]) {
  cloud.tables.seed('sessions', userId, dates.map((d, i) => ({ id: `${clientId}-s${i}-${d}`, client_id: clientId, session_date: d })));
}

function deps(now: { t: number }, over: Partial<FeedbackOfferDeps> = {}) {
  const shown: Toast[] = [];
  const copied: string[] = [];
  const d: FeedbackOfferDeps = {
    strings: () => en,
    link: async () => LINK,
    sessions: (id) => clientSessions(sb, id, now.t),
    invites: new FeedbackInvites(sb, () => now.t),
    copyText: async (id) => (copied.push(id), true),
    show: (t) => void shown.push(t),
    track: () => undefined,
    now: () => now.t,
    ...over,
  };
  return { d, shown, copied };
}
const invite = async (clientId: string) => new FeedbackInvites(sb).forClient(clientId);

describe('the feedback link offer after a ready note', () => {
  it('is offered for a client with four sessions, records the offer, and copies the text on request', async () => {
    sessions('c1', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10']);
    const now = { t: NOW };
    const { d, shown, copied } = deps(now);
    expect(await offerFeedbackLink('c1', d)).toBe(true);
    expect(shown[0]).toMatchObject({ key: 'vaxo:client-feedback-offer', title: en.title, message: en.subtitle, durationMs: 0, required: true });
    expect(Date.parse((await invite('c1'))!.offeredAt!)).toBe(NOW);
    shown[0].actions![0].onClick();
    await vi.waitFor(() => expect(shown).toHaveLength(2));
    expect(copied).toEqual(['c1']);
    expect(shown[1]).toMatchObject({ message: en.textCopied, color: 'positive' });
  });

  it('holds back for seven days after an offer to any client', async () => {
    sessions('c1', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10']);
    sessions('c2', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-09']);
    const now = { t: NOW };
    const { d } = deps(now);
    expect(await offerFeedbackLink('c1', d)).toBe(true);
    now.t = NOW + 7 * DAY - 1;
    expect(await offerFeedbackLink('c2', d)).toBe(false);
    now.t = NOW + 7 * DAY;
    expect(await offerFeedbackLink('c2', d)).toBe(true);
  });

  it('closing it counts as a dismissal; once dismissed it returns only after a newer session, never after two', async () => {
    sessions('c1', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10']);
    const now = { t: NOW };
    const { d, shown } = deps(now);
    expect(await offerFeedbackLink('c1', d)).toBe(true);
    shown[0].onDismiss!();
    await vi.waitFor(async () => expect((await invite('c1'))?.dismissedCount).toBe(1));
    now.t = NOW + 8 * DAY;
    expect(await offerFeedbackLink('c1', d)).toBe(false);
    sessions('c1', ['2026-03-17']);
    now.t = Date.parse('2026-03-17T12:00:00Z') + DAY;
    expect(await offerFeedbackLink('c1', d)).toBe(true);
    shown.at(-1)!.onDismiss!();
    await vi.waitFor(async () => expect((await invite('c1'))?.dismissedCount).toBe(2));
    sessions('c1', ['2026-03-31']);
    now.t = Date.parse('2026-04-20T12:00:00Z');
    expect(await offerFeedbackLink('c1', d)).toBe(false);
  });

  it.each<[string, string[], Partial<FeedbackOfferDeps>]>([
    ['three sessions only', ['2026-02-24', '2026-03-03', '2026-03-10'], {}],
    ['a link that is off', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10'], { link: async () => ({ link: { ...LINK.link, active: false } }) }],
    ['a link that failed to load', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10'], { link: async () => ({ error: 'request_failed' }) }],
  ])('is not offered with %s', async (_n, dates, over) => {
    sessions('c1', dates);
    const { d, shown } = deps({ t: NOW }, over);
    expect(await offerFeedbackLink('c1', d)).toBe(false);
    expect(shown).toEqual([]);
    expect(await invite('c1')).toBeNull();
  });

  it('is not offered once the link was copied for the client', async () => {
    sessions('c1', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10']);
    cloud.tables.seed('client_feedback_invites', userId, [{ therapist_id: userId, client_id: 'c1', copied_at: '2026-03-01T10:00:00Z', dismissed_count: 0 }]);
    expect(await offerFeedbackLink('c1', deps({ t: NOW }).d)).toBe(false);
  });

  it('counts future sessions but does not take them as having happened', async () => {
    sessions('c1', ['2026-02-24', '2026-03-03', '2026-03-20']);
    expect(await clientSessions(sb, 'c1', NOW)).toEqual({ count: 3, lastAt: Date.parse('2026-03-03') });
  });
});

describe('the assistant holds the feedback offer back', () => {
  function hooks(opts: { recording?: boolean; enabled?: boolean; hiddenUntil?: number } = {}) {
    const h = makeStore();
    const offer = vi.fn(async () => LINK);
    const { d } = deps({ t: NOW }, { link: offer });
    if (opts.hiddenUntil) h.stored.set('vantor:vaxo-hidden-until', String(NOW + opts.hiddenUntil));
    const hk = assistantSessionHooks({
      store: h.store,
      storage: { get: (k) => h.stored.get(k) ?? null, set: (k, v) => void h.stored.set(k, v) },
      now: () => NOW,
      recording: () => !!opts.recording,
      track: () => undefined,
      feedback: { ...d, enabled: () => opts.enabled ?? true },
    });
    return { h, hk, offer };
  }
  const INPUT = { sessionId: 's1', clientId: 'c1' };

  it('asks the rule when nothing is in the way', async () => {
    sessions('c1', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10']);
    const { hk, offer } = hooks();
    expect(await hk.offerClientFeedback(INPUT)).toBe(true);
    expect(offer).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Parameters<typeof hooks>[0], (h: ReturnType<typeof makeStore>) => void]>([
    ['while recording', { recording: true }, () => undefined],
    ['with the feature off', { enabled: false }, () => undefined],
    ['with the assistant hidden', { hiddenUntil: 60_000 }, () => undefined],
    ['with hints off', {}, (h) => h.store.setSuggestions(false)],
    ['over an open after-note offer', {}, (h) => h.store.setAfterNote({ sessionId: 's1', clientId: 'c1', recap: true, discuss: false })],
  ])('not %s', async (_n, opts, arrange) => {
    sessions('c1', ['2026-02-17', '2026-02-24', '2026-03-03', '2026-03-10']);
    const { h, hk, offer } = hooks(opts);
    arrange(h);
    expect(await hk.offerClientFeedback(INPUT)).toBe(false);
    expect(offer).not.toHaveBeenCalled();
  });
});
