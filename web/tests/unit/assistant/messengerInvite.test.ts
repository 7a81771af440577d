import { describe, expect, it } from 'vitest';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { Outcome, Reaction } from '@/features/assistant/strip/attention';
import type { StripToast } from '@/features/assistant/strip/queue';
import { FACTS_EVERY_MS, INVITE_TOAST_KEY, MessengerInvite, inviteDue, inviteKey, parseInvite, type InviteDeps, type InviteFacts } from '@/features/assistant/news/invite';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);
const OLD: InviteFacts = { profileCreatedAt: NOW - 2 * DAY, linked: false };

describe('invite due', () => {
  it.each<[string, Partial<ReturnType<typeof parseInvite>>, Partial<InviteFacts>, boolean]>([
    ['a day-old profile, never offered', {}, {}, true],
    ['the profile is exactly one day old', {}, { profileCreatedAt: NOW - DAY }, false],
    ['unknown profile age', {}, { profileCreatedAt: null }, false],
    ['already linked', {}, { linked: true }, false],
    ['done', { done: true }, {}, false],
    ['offered 30 days ago', { lastOfferAt: NOW - 30 * DAY }, {}, false],
    ['offered 31 days ago', { lastOfferAt: NOW - 31 * DAY }, {}, true],
  ])('%s → %s', (_n, m, f, want) => {
    expect(inviteDue({ lastOfferAt: null, done: false, ...m }, { ...OLD, ...f }, NOW)).toBe(want);
  });

  it.each([['{'], ['[]'], ['{"lastOfferAt":-1,"done":"yes"}']])('reads %j as no offer made', (raw) => {
    expect(parseInvite(raw)).toEqual({ lastOfferAt: null, done: false });
  });
});

function rig(o: { grant?: Outcome; facts?: InviteFacts | null; connect?: boolean; quiet?: boolean } = {}) {
  let now = NOW;
  const store = new Map<string, string>();
  let onStrip: StripToast | null = null;
  const toasts: StripToast[] = [];
  const reactions: Reaction[] = [];
  let reads = 0;
  const deps: InviteDeps = {
    now: () => now,
    storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v) },
    userId: 'u1',
    strings: () => en.invite,
    available: () => true,
    quiet: () => o.quiet ?? true,
    facts: async () => {
      reads += 1;
      return o.facts === undefined ? OLD : o.facts;
    },
    budget: { ask: () => o.grant ?? 'granted', react: (r) => void reactions.push(r) },
    strip: { show: (t) => (onStrip = t), present: (k) => onStrip?.key === k },
    connect: async () => o.connect ?? true,
    toast: (t) => void toasts.push(t),
    track: () => undefined,
  };
  const invite = new MessengerInvite(deps);
  /** A few looks in a row, as the ticks would make them (reading the facts takes one); true once one offered. */
  const look = async () => {
    for (let i = 0; i < 4; i++) {
      if (invite.check()) return true;
      await Promise.resolve();
      await Promise.resolve();
    }
    return false;
  };
  const press = async (label: string) => {
    const a = onStrip?.actions?.find((x) => x.label === label);
    if (!a) throw new Error(`no ${label}`);
    onStrip = null;
    a.onClick();
    await Promise.resolve();
    await Promise.resolve();
  };
  const memory = () => parseInvite(store.get(inviteKey('u1')) ?? null);
  return { invite, look, press, memory, toasts, reactions, strip: () => onStrip, at: (t: number) => (now = t), reads: () => reads, gone: () => (onStrip = null) };
}

describe('messenger invite', () => {
  it('offers once, connects, and never offers again', async () => {
    const r = rig();
    expect(await r.look()).toBe(true);
    expect(r.strip()).toMatchObject({ key: INVITE_TOAST_KEY, message: en.invite.text });
    expect(r.memory().lastOfferAt).toBe(NOW);
    await r.press(en.invite.connect);
    expect(r.reactions).toEqual(['engaged']);
    expect(r.memory().done).toBe(true);
    expect(r.toasts.map((t) => t.message)).toEqual([en.invite.opened]);
    r.at(NOW + 60 * DAY);
    expect(await r.look()).toBe(false);
  });

  it('says where to connect when opening failed, and offers again after 30 days', async () => {
    const r = rig({ connect: false });
    await r.look();
    await r.press(en.invite.connect);
    expect(r.toasts.map((t) => t.message)).toEqual([en.invite.failed]);
    expect(r.memory().done).toBe(false);
    r.at(NOW + 31 * DAY);
    expect(await r.look()).toBe(true);
  });

  it('"Later" replies, counts as dismissed and waits 30 days', async () => {
    const r = rig();
    await r.look();
    await r.press(en.invite.later);
    expect(r.reactions).toEqual(['dismissed']);
    expect(r.toasts.map((t) => t.message)).toEqual([en.invite.laterReply]);
    r.at(NOW + 29 * DAY);
    expect(await r.look()).toBe(false);
  });

  it('reports an invite that ran out unanswered as ignored', async () => {
    const r = rig();
    await r.look();
    r.gone();
    expect(r.invite.check()).toBe(false);
    expect(r.reactions).toEqual(['ignored']);
  });

  it.each<[string, Parameters<typeof rig>[0]]>([
    ['the budget defers', { grant: 'deferred' }],
    ['the assistant is not quiet', { quiet: false }],
    ['the facts cannot be read', { facts: null }],
    ['the account is linked', { facts: { ...OLD, linked: true } }],
  ])('stays away when %s, without remembering an offer', async (_n, o) => {
    const r = rig(o);
    expect(await r.look()).toBe(false);
    expect(r.strip()).toBeNull();
    expect(r.memory().lastOfferAt).toBeNull();
  });

  it('reads the profile and the link at most every 30 minutes', async () => {
    const r = rig({ quiet: false });
    await r.look();
    await r.look();
    expect(r.reads()).toBe(1);
    r.at(NOW + FACTS_EVERY_MS);
    await r.look();
    expect(r.reads()).toBe(2);
  });
});
