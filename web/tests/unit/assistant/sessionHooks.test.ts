// The assistant's side of the session page: the recap-offer bookkeeping, the note handed over for
// reflection, the after-note offer and what answering it changes.
import { describe, expect, it } from 'vitest';
import { noteHash } from '@/features/assistant/conversation/store';
import { answerAfterNote, assistantSessionHooks, type HookDeps } from '@/features/assistant/dock/sessionHooks';
import { declineRecap, emptyRecapLog, markCopied, readRecapLog, recapDecision, remember, setRecapOffers, RECAP_LOG_KEY, REFLECT_OFFER_KEY, type RecapFacts, type RecapLog } from '@/features/assistant/recap/offerLog';
import { ASKS_KEY, parseAsks } from '@/features/assistant/news/asks';
import { makeStore } from './conversationKit';

const FACTS: RecapFacts = { sessionId: 's1', clientId: 'c1', isDemo: false, hintsOff: false, hidden: false, recording: false, cached: true };

describe('the recap offer decision', () => {
  const log = (over: Partial<RecapLog>): RecapLog => ({ ...emptyRecapLog(), ...over });
  // Each row also breaks every later rule, so only the order picks its reason.
  const later: Partial<RecapFacts> = { isDemo: true, hintsOff: true, hidden: true, recording: true, cached: false };
  const cases: [string, Partial<RecapFacts>, Partial<RecapLog>, string | null][] = [
    ['no client', { clientId: null, ...later }, { asked: ['s1'] }, 'no_client'],
    ['already asked', later, { asked: ['s1'], copied: ['s1'] }, 'already_asked'],
    ['already copied', later, { copied: ['s1'], off: true }, 'already_copied'],
    ['example client', later, { off: true }, 'demo'],
    ['offers off', { ...later, isDemo: false }, { off: true, clients: { c1: { declines: 2, copiedAt: null } } }, 'recap_off'],
    ['client muted after two declines', { ...later, isDemo: false }, { clients: { c1: { declines: 2, copiedAt: null } } }, 'client_muted'],
    ['one decline is not muted', { hintsOff: true }, { clients: { c1: { declines: 1, copiedAt: null } } }, 'hints_off'],
    ['assistant hidden', { hidden: true, recording: true, cached: false }, {}, 'vaxo_hidden'],
    ['recording', { recording: true, cached: false }, {}, 'recording'],
    ['not cached', { cached: false }, {}, 'not_cached'],
    ['offer', {}, { asked: ['s2'], clients: { c2: { declines: 5, copiedAt: null } } }, null],
  ];
  it.each(cases)('%s', (_n, facts, l, want) => {
    expect(recapDecision({ ...FACTS, ...facts }, log(l))).toBe(want);
  });

  it('three declines in a row switch offers off; two for one client mute it; a copy or switching on forgives', () => {
    let l = emptyRecapLog();
    let r = declineRecap(l, 'c1');
    expect(r.muted).toBe('none');
    r = declineRecap(r.log, 'c1');
    expect(r.muted).toBe('client');
    expect(recapDecision(FACTS, r.log)).toBe('client_muted');
    r = declineRecap(r.log, 'c2');
    expect(r.muted).toBe('all');
    expect(recapDecision({ ...FACTS, clientId: 'c3' }, r.log)).toBe('recap_off');

    l = setRecapOffers(r.log, true);
    expect(l).toMatchObject({ off: false, streak: 0, clients: { c1: { declines: 0 }, c2: { declines: 0 } } });
    expect(recapDecision(FACTS, l)).toBeNull();

    // Copying ends the streak, so two more declines of other clients do not switch everything off.
    r = declineRecap(declineRecap(l, 'c1').log, 'c2');
    l = markCopied(r.log, 's9', 'c1', 1_000);
    expect(l.clients.c1).toEqual({ declines: 0, copiedAt: 1_000 });
    expect(l.copied).toEqual(['s9']);
    expect(declineRecap(declineRecap(l, 'c4').log, 'c5').muted).toBe('none');
  });

  it('reads a stored log defensively and keeps lists to their last 300 ids', () => {
    for (const raw of [null, '', 'nope', '[]', '42', '{"asked":"s1","streak":-3,"clients":{"c1":{"declines":"x"}}}']) {
      const l = readRecapLog(raw);
      expect(l.asked).toEqual([]);
      expect(l.streak).toBe(0);
      expect(Object.values(l.clients).every((c) => c.declines === 0)).toBe(true);
    }
    const ids = Array.from({ length: 305 }, (_, i) => `s${i}`);
    expect(readRecapLog(JSON.stringify({ asked: ids })).asked).toEqual(ids.slice(-300));
    let list: string[] = [];
    for (const id of ids) list = remember(list, id);
    list = remember(list, 's200');
    expect(list).toHaveLength(300);
    expect(list.at(-1)).toBe('s200');
    expect(list.filter((x) => x === 's200')).toHaveLength(1);
  });
});

const SESSION = { kind: 'session' as const, sessionId: 's1', clientId: 'c1', clientName: 'Mira', sessionDate: '2026-03-09' };
const INPUT = { sessionId: 's1', clientId: 'c1', isDemo: false, noteReady: true, transcriptReady: true, pointCount: 3 };

function setup(opts: { recording?: boolean; hiddenUntil?: number } = {}) {
  const h = makeStore();
  const t = Date.parse('2026-03-10T12:00:00Z');
  if (opts.hiddenUntil) h.stored.set('vantor:vaxo-hidden-until', String(t + opts.hiddenUntil));
  const tracked: string[] = [];
  const deps: HookDeps = {
    store: h.store,
    storage: { get: (k) => h.stored.get(k) ?? null, set: (k, v) => void h.stored.set(k, v) },
    now: () => t,
    recording: () => !!opts.recording,
    track: (e) => void tracked.push(e),
  };
  h.store.useScreen('session', SESSION);
  const hooks = assistantSessionHooks(deps);
  return { ...h, deps, hooks, tracked };
}
const reflectOn = (s: ReturnType<typeof setup>) => s.hooks.reflection({ sessionId: 's1', points: ['Sleep got worse'], ownPoints: [], methodSlug: 'cbt', methodLabel: 'CBT' });

describe('the hooks the assistant gives the session page', () => {
  it('hands the note over for reflection with its hash and method, and takes it back', () => {
    const s = setup();
    expect(s.store.canCheckNote()).toBe(false);
    s.hooks.reflection({ sessionId: 's1', points: ['A', 'B'], ownPoints: ['B'], methodSlug: 'cbt', methodLabel: null });
    expect(s.store.get().reflectNote).toEqual({ sessionId: 's1', hash: noteHash(['A', 'B']), method: { slug: 'cbt', label: 'cbt' } });
    expect(s.store.canCheckNote()).toBe(true);
    s.hooks.reflection(null);
    expect(s.store.get().reflectNote).toBeNull();
  });

  it('stores the page’s note signals where the product questions read them', () => {
    const s = setup();
    s.hooks.noteSignal('read');
    expect(parseAsks(s.stored.get(ASKS_KEY) ?? null)).toMatchObject({ noteRead: s.deps.now(), correction: null });
    s.hooks.noteSignal('edited');
    expect(parseAsks(s.stored.get(ASKS_KEY) ?? null)).toMatchObject({ noteRead: s.deps.now(), correction: { at: s.deps.now(), variant: 'edited' } });
  });

  it('keeps the page’s actions until that page withdraws them', () => {
    const s = setup();
    const a = { jumpToTurn: () => undefined, addNote: async () => true, renameSession: async () => ({ ok: true, previousTitle: null }) };
    const b = { ...a };
    const withdrawA = s.hooks.registerActions('s1', a);
    const withdrawB = s.hooks.registerActions('s2', b);
    withdrawA();
    expect(s.hooks.pageActions('s2')).toBe(b);
    expect(s.hooks.pageActions('s1')).toBeNull();
    withdrawB();
    expect(s.hooks.pageActions('s2')).toBeNull();
  });

  it('offers the recap and the discussion once, and the recap only once per session', () => {
    const s = setup();
    reflectOn(s);
    expect(s.hooks.offerAfterNote(INPUT)).toBe('offered');
    expect(s.store.get().afterNote).toEqual({ sessionId: 's1', clientId: 'c1', recap: true, discuss: true });
    expect(readRecapLog(s.stored.get(RECAP_LOG_KEY) ?? null).asked).toEqual(['s1']);
    s.store.setAfterNote(null);
    // Asked again (a new page visit): the recap was asked, the discussion was never answered.
    expect(s.hooks.offerAfterNote(INPUT)).toBe('offered');
    expect(s.store.get().afterNote).toMatchObject({ recap: false, discuss: true });
  });

  const skipCases: [string, Parameters<typeof setup>[0], Partial<typeof INPUT>, boolean, string][] = [
    ['a recording stops both parts', { recording: true }, {}, true, 'skipped'],
    ['an example session without reflection', {}, { isDemo: true }, false, 'skipped'],
    ['no points: no discussion, recap only', {}, { pointCount: 0 }, true, 'offered'],
    ['no reflection handed over: recap only', {}, {}, false, 'offered'],
    ['hidden assistant: discussion only', { hiddenUntil: 60_000 }, {}, true, 'offered'],
  ];
  it.each(skipCases)('%s', (_n, opts, input, reflect, want) => {
    const s = setup(opts);
    if (reflect) reflectOn(s);
    expect(s.hooks.offerAfterNote({ ...INPUT, ...input })).toBe(want);
    const offer = s.store.get().afterNote;
    if (want === 'skipped') expect(offer).toBeNull();
    else expect(offer?.recap || offer?.discuss).toBe(true);
  });

  it('a recap copied from the share dialog is logged: that session is not offered it, the client and the streak are forgiven', () => {
    const s = setup();
    s.stored.set(RECAP_LOG_KEY, JSON.stringify({ ...emptyRecapLog(), streak: 2, clients: { c1: { declines: 1, copiedAt: null } } }));
    s.hooks.recapCopied({ sessionId: 's1', clientId: 'c1' });
    const log = readRecapLog(s.stored.get(RECAP_LOG_KEY) ?? null);
    expect(log).toMatchObject({ copied: ['s1'], streak: 0, clients: { c1: { declines: 0, copiedAt: s.deps.now() } } });
    expect(s.hooks.offerAfterNote(INPUT)).toBe('skipped');
    expect(s.hooks.offerAfterNote({ ...INPUT, sessionId: 's2' })).toBe('offered');
  });

  it('a note that is not ready yet leaves the recap undecided and offers nothing', () => {
    const s = setup();
    reflectOn(s);
    expect(s.hooks.offerAfterNote({ ...INPUT, noteReady: false })).toBe('not_cached');
    expect(s.store.get().afterNote).toBeNull();
    expect(readRecapLog(s.stored.get(RECAP_LOG_KEY) ?? null).asked).toEqual([]);
    expect(s.hooks.offerAfterNote(INPUT)).toBe('offered');
  });
});

describe('answering the after-note offer', () => {
  function offered() {
    const s = setup();
    reflectOn(s);
    s.hooks.offerAfterNote(INPUT);
    return s;
  }
  const reflectList = (s: ReturnType<typeof setup>) => JSON.parse(s.stored.get(REFLECT_OFFER_KEY) ?? '[]') as string[];

  it('dismissals: later, then the client muted, then every recap off', () => {
    const mutes: string[] = [];
    let stored: string | undefined;
    for (const session of ['s1', 's2', 's3']) {
      const s = setup();
      if (stored) s.stored.set(RECAP_LOG_KEY, stored);
      const client = session === 's3' ? 'c2' : 'c1';
      s.hooks.offerAfterNote({ ...INPUT, sessionId: session, clientId: client });
      const offer = s.store.get().afterNote!;
      mutes.push(answerAfterNote(s.deps, offer, 'dismiss'));
      expect(s.store.get().afterNote).toBeNull();
      stored = s.stored.get(RECAP_LOG_KEY);
    }
    expect(mutes).toEqual(['none', 'client', 'all']);
    expect(readRecapLog(stored ?? null).off).toBe(true);
  });

  it('a dismissed discussion is not offered for that session again', () => {
    const s = offered();
    answerAfterNote(s.deps, s.store.get().afterNote!, 'dismiss');
    expect(reflectList(s)).toEqual(['s1']);
    expect(s.hooks.offerAfterNote(INPUT)).toBe('skipped');
  });

  it('taking the recap clears the streak of declines', () => {
    const s = offered();
    s.stored.set(RECAP_LOG_KEY, JSON.stringify({ ...readRecapLog(s.stored.get(RECAP_LOG_KEY) ?? null), streak: 2 }));
    expect(answerAfterNote(s.deps, s.store.get().afterNote!, 'recap')).toBe('none');
    expect(readRecapLog(s.stored.get(RECAP_LOG_KEY) ?? null).streak).toBe(0);
    expect(s.tracked).toContain('vaxo_after_note_answered');
  });

  it('discussing starts the note check of the session', async () => {
    const calls: Record<string, unknown>[] = [];
    const h = makeStore({ reflect: async (b) => (calls.push(b), { ok: false, code: 'boom' }) });
    h.store.useScreen('session', SESSION);
    const deps: HookDeps = { store: h.store, storage: { get: (k) => h.stored.get(k) ?? null, set: (k, v) => void h.stored.set(k, v) }, now: () => 0, recording: () => false, track: () => undefined };
    const hooks = assistantSessionHooks(deps);
    hooks.reflection({ sessionId: 's1', points: ['x'], ownPoints: [], methodSlug: null, methodLabel: null });
    hooks.offerAfterNote(INPUT);
    answerAfterNote(deps, h.store.get().afterNote!, 'discuss');
    await new Promise((r) => setTimeout(r, 0));
    expect(calls).toEqual([{ session_id: 's1', action: 'check', methods: [], force: false }]);
    expect(h.store.get().open).toBe(true);
  });

  it('a question sent clears the offer', async () => {
    const s = offered();
    expect(s.store.get().afterNote).not.toBeNull();
    void s.store.send('What stood out?');
    expect(s.store.get().afterNote).toBeNull();
  });
});
