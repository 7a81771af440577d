import { describe, expect, it } from 'vitest';
import { parseReleaseNotes, localizeEntry, type LocalEntry, type NoteItem } from '@/features/whatsNew/lib/releaseNotes';
import { emptyNewsMemory, markTried, noteFirstSeen, parseNewsMemory, snooze, type NewsMemory } from '@/features/assistant/news/memory';
import { announceable, canTry, FRESH_MS, pickTour, type TourWorld } from '@/features/assistant/news/tour';
import { parseTryRoute, revealAnchor } from '@/features/assistant/news/tryTarget';
import { displaySections, questionStems, searchNotes, stem } from '@/features/assistant/news/search';
import { leftReaction, newsStep, nextTick, type NewsWorld } from '@/features/assistant/news/plan';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);

function item(over: Partial<NoteItem> & { id: string }): NoteItem {
  return { title: over.id, announce: { title: 'T', text: 'x' }, try: { kind: 'demo', demo: 'schedule' }, ...over };
}

function entry(version: string, date: string, items: NoteItem[]): LocalEntry {
  return { version, date, summary: '', highlights: [], sections: [{ emoji: '', title: 'New', items }] };
}

const world = (over: Partial<TourWorld> = {}): TourWorld => ({ now: NOW, flagOn: () => true, practiceScope: true, scheduleOn: true, ...over });

describe('news memory', () => {
  it('reads broken or foreign storage as nothing remembered, keeping the good fields', () => {
    expect(parseNewsMemory('{')).toEqual(emptyNewsMemory());
    expect(parseNewsMemory('[1,2]')).toEqual(emptyNewsMemory());
    const m = parseNewsMemory(JSON.stringify({ shows: { a: 1, b: 'x', c: -1 }, later: { a: { count: 1, until: 5 }, b: { count: 'x' } }, off: 'yes', tried: ['a', 3], laterStreak: 2 }));
    expect(m.shows).toEqual({ a: 1 });
    expect(m.later).toEqual({ a: { count: 1, until: 5 } });
    expect(m.off).toBe(false);
    expect(m.tried).toEqual(['a']);
    expect(m.laterStreak).toBe(2);
  });

  it('snoozes for a day first, then 30 days, and three in a row switch news off once', () => {
    let m = emptyNewsMemory();
    const turned: boolean[] = [];
    for (let i = 0; i < 4; i += 1) {
      const r = snooze(m, ['a'], NOW);
      m = r.memory;
      turned.push(r.turnedOff);
      if (i === 0) expect(m.later.a.until).toBe(NOW + DAY);
    }
    expect(m.later.a).toEqual({ count: 4, until: NOW + 30 * DAY });
    expect(m.shows.a).toBe(4);
    expect(turned).toEqual([false, false, true, false]);
    expect(m.off).toBe(true);
  });

  it('trying starts the streak over, so snoozes around it never reach three in a row', () => {
    let m = snooze(snooze(emptyNewsMemory(), ['a'], NOW).memory, ['b'], NOW).memory;
    m = markTried(m, 'c');
    const r = snooze(m, ['d'], NOW);
    expect(r.turnedOff).toBe(false);
    expect(r.memory.laterStreak).toBe(1);
    expect(r.memory.tried).toEqual(['c']);
  });
});

describe('try targets', () => {
  it.each([
    ['/insights', { screen: 'insights', path: '/insights', anchor: null }],
    ['/schedule#settings', { screen: 'schedule', path: '/schedule', anchor: 'settings' }],
    ['/sessions/', { screen: 'sessions', path: '/sessions', anchor: null }],
    ['/admin', null],
    ['//evil.example/insights', null],
    ['https://evil.example/', null],
    ['/insights#a"],img[src=x', null],
    ['/insights#', null],
    ['/insights?x=1', null],
    ['javascript:alert(1)', null],
  ])('%j → %j', (route, want) => {
    expect(parseTryRoute(route)).toEqual(want);
  });

  it.each([
    [{ kind: 'ask', scope: 'practice', question: 'q' }, { practiceScope: false }, false],
    [{ kind: 'ask', scope: 'client', question: 'q' }, { practiceScope: false }, true],
    [{ kind: 'route', route: '/schedule' }, { scheduleOn: false }, false],
    [{ kind: 'route', route: '/insights' }, { scheduleOn: false }, true],
    [{ kind: 'route', route: '/settings' }, {}, false],
    [{ kind: 'demo', demo: 'schedule' }, { practiceScope: false, scheduleOn: false }, true],
  ] as const)('can try %j with %j: %s', (t, w, ok) => {
    expect(canTry(t, { practiceScope: true, scheduleOn: true, ...w })).toBe(ok);
  });

  it('looks the anchor up by id until it appears, flashes it for 2 s, and gives up after 6 s', () => {
    const timers: { fn: () => void; ms: number }[] = [];
    const deps = (el: () => HTMLElement | null) => ({
      byId: (id: string) => {
        expect(id).toBe('settings');
        return el();
      },
      setTimer: (fn: () => void, ms: number) => timers.push({ fn, ms }),
      clearTimer: () => {},
    });
    const attrs = new Set<string>();
    const scrolled: unknown[] = [];
    const el = {
      scrollIntoView: (o: unknown) => scrolled.push(o),
      setAttribute: (k: string) => attrs.add(k),
      removeAttribute: (k: string) => attrs.delete(k),
    } as unknown as HTMLElement;
    let present = false;
    revealAnchor('settings', deps(() => (present ? el : null)));
    timers.shift()!.fn();
    present = true;
    expect(timers[0].ms).toBe(150);
    timers.shift()!.fn();
    expect(scrolled).toHaveLength(1);
    expect(attrs.has('data-vaxo-flash')).toBe(true);
    expect(timers[0].ms).toBe(2_000);
    timers.shift()!.fn();
    expect(attrs.has('data-vaxo-flash')).toBe(false);

    let tries = 0;
    timers.length = 0;
    revealAnchor('settings', deps(() => (tries++, null)));
    while (timers.length) timers.shift()!.fn();
    expect(tries).toBe(6_000 / 150 + 1);
  });
});

describe('feature tour', () => {
  const released = '2026-06-15';
  const run = (entries: LocalEntry[], m: NewsMemory = emptyNewsMemory(), w: TourWorld = world(), running = '1.2.0') => pickTour(announceable(entries, running, w), m, w.now);

  it('picks the best unflagged item: most important, then the newer version', () => {
    const pick = run([
      entry('1.1.0', released, [item({ id: 'old', importance: 7 }), item({ id: 'low', importance: 2 })]),
      entry('1.2.0', released, [item({ id: 'new', importance: 7 })]),
    ]);
    expect(pick).toMatchObject({ kind: 'single', item: { item: { id: 'new' } } });
  });

  it('leaves out future versions, items without announce or runnable try, and flags that are off', () => {
    const pick = run(
      [
        entry('1.3.0', released, [item({ id: 'future', importance: 9 })]),
        entry('1.2.0', released, [
          item({ id: 'silent', importance: 9, announce: undefined }),
          item({ id: 'practice', importance: 9, try: { kind: 'ask', scope: 'practice', question: 'q' } }),
          item({ id: 'flag-off', importance: 9, flag: 'vantor-off' }),
          item({ id: 'ok', importance: 1 }),
        ]),
      ],
      emptyNewsMemory(),
      world({ practiceScope: false, flagOn: (f) => f !== 'vantor-off' }),
    );
    expect(pick).toMatchObject({ kind: 'single', item: { item: { id: 'ok' } } });
  });

  it.each([
    ['news off', { off: true }],
    ['tried', { tried: ['1.2.0#0.0'] as string[] }],
    ['shown twice', { shows: { '1.2.0#0.0': 2 } }],
    ['snoozed', { later: { '1.2.0#0.0': { count: 1, until: NOW + 1 } } }],
  ] as const)('offers nothing when the only item is %s', (_, over) => {
    const e = entry('1.2.0', released, [item({ id: '1.2.0#0.0' })]);
    expect(run([e], { ...emptyNewsMemory(), ...over })).toBeNull();
    expect(run([e])).not.toBeNull();
  });

  it('counts freshness from the release date, and for flagged items from the first sighting', () => {
    const at = (days: number) => new Date(NOW - days * DAY).toISOString().slice(0, 10);
    expect(run([entry('1.2.0', at(13), [item({ id: 'a' })])])).not.toBeNull();
    expect(run([entry('1.2.0', at(15), [item({ id: 'a' })])])).toBeNull();
    const flagged = [entry('1.2.0', at(100), [item({ id: 'f', flag: 'vantor-x' })])];
    expect(run(flagged, noteFirstSeen(emptyNewsMemory(), ['f'], NOW - FRESH_MS + 1))).toMatchObject({ kind: 'pages' });
    expect(run(flagged, noteFirstSeen(emptyNewsMemory(), ['f'], NOW - FRESH_MS))).toBeNull();
  });

  it('shows flagged items first, as at most three pages, most important first', () => {
    const pick = run([
      entry('1.2.0', released, [
        item({ id: 'plain', importance: 10 }),
        ...[3, 8, 5, 9].map((n) => item({ id: `f${n}`, importance: n, flag: 'vantor-x' })),
      ]),
    ]);
    expect(pick?.kind).toBe('pages');
    expect(pick?.kind === 'pages' && pick.items.map((c) => c.item.id)).toEqual(['f9', 'f8', 'f5']);
  });
});

describe("what's-new panel", () => {
  it('lists items without importance or of importance ≥ 4, most important first, dropping empty sections', () => {
    const e: LocalEntry = {
      ...entry('1.2.0', '2026-06-15', []),
      sections: [
        { emoji: '', title: 'A', items: [item({ id: 'none' }), item({ id: 'four', importance: 4 }), item({ id: 'three', importance: 3 }), item({ id: 'nine', importance: 9 })] },
        { emoji: '', title: 'B', items: [item({ id: 'zero', importance: 0 })] },
      ],
    };
    const s = displaySections(e);
    expect(s.map((x) => x.title)).toEqual(['A']);
    expect(s[0].items.map((i) => i.id)).toEqual(['nine', 'four', 'none']);
  });

  it.each([
    ['сессии', 'сесс'],
    ['notes', 'note'],
    ['note', 'note'],
    ['schedule', 'schedu'],
    ['insights', 'insigh'],
  ])('stems %j to %j', (w, s) => expect(stem(w)).toBe(s));

  it('drops short words, stop words of every language and the product name', () => {
    expect(questionStems('What is new in Vantor about the schedule?')).toEqual(['schedu']);
    expect(questionStems('Что нового в расписании?')).toEqual(['расписан']);
    expect(questionStems('Was gibt es Neues?')).toEqual([]);
  });

  it('scores items by stems that begin their words; ties keep section then item order', () => {
    const e: LocalEntry = {
      ...entry('1.2.0', '2026-06-15', []),
      sections: [
        { emoji: '', title: 'Notes', items: [item({ id: 'a', title: 'Faster exports' }), item({ id: 'b', title: 'Clearer notes', why: 'export them' })] },
        { emoji: '', title: 'Schedule', items: [item({ id: 'c', title: 'Weekly series', announce: { title: 'Reminders', text: 'for clients' } })] },
      ],
    };
    expect(searchNotes(e, 'exports notes').map((h) => [h.item.id, h.score])).toEqual([
      ['a', 2],
      ['b', 2],
    ]);
    expect(searchNotes(e, 'reminder export').map((h) => h.item.id)).toEqual(['a', 'b', 'c']);
    expect(searchNotes(e, 'what is new')).toEqual([]);
    // "export" must begin a word: "reexported" does not match
    expect(searchNotes({ ...e, sections: [{ emoji: '', title: 'x', items: [item({ id: 'r', title: 'reexported' })] }] }, 'export')).toEqual([]);
  });

  it('searches the localized text while item ids stay those of the base text', () => {
    const notes = parseReleaseNotes({
      latest: '1.2.0',
      versions: {
        '1.2.0': {
          version: '1.2.0',
          date: '2026-06-15',
          summary: 'база',
          sections: [{ emoji: '', title: 'Расписание', items: ['Серии встреч'] }],
          locales: { en: { sections: [{ emoji: '', title: 'Schedule', items: ['Weekly series'] }] } },
        },
      },
    });
    const en = localizeEntry(notes!.versions['1.2.0'], 'de');
    expect(searchNotes(en, 'weekly').map((h) => h.item.id)).toEqual(['1.2.0#0.0']);
    expect(searchNotes(localizeEntry(notes!.versions['1.2.0'], 'ru'), 'серии').map((h) => h.item.id)).toEqual(['1.2.0#0.0']);
  });
});

describe('news effect plan', () => {
  const base: NewsWorld = {
    now: NOW,
    launchedAt: NOW - 30_000,
    announced: false,
    updateReady: null,
    updateShownFor: null,
    recording: false,
    uploading: false,
    suggestionsOn: true,
    firstNote: true,
    nudgeUp: false,
    stripEmpty: true,
    assistantIdle: true,
    updatedTo: null,
    autostartTip: { desktop: true, callCaught: false, detectionOn: true, startAtLogin: false, dismissed: false },
  };
  const tourPick = () => ({ kind: 'single', item: { item: item({ id: 'a' }), version: '1.2.0', releasedAt: 0 } }) as const;

  it.each([
    ['a ready update first', { updateReady: '1.3.0', updatedTo: '1.2.0' }, 'update'],
    ['a ready update even when news may not speak', { updateReady: '1.3.0', announced: true, firstNote: false }, 'update'],
    ['no ready update while recording', { updateReady: '1.3.0', recording: true }, null],
    ['the update only once', { updateReady: '1.3.0', updateShownFor: '1.3.0' }, 'tour'],
    ['the notes of a fresh update before the tip', { updatedTo: '1.2.0', autostartTip: { ...base.autostartTip, callCaught: true } }, 'updated'],
    ['the login tip after a caught call', { autostartTip: { ...base.autostartTip, callCaught: true } }, 'autostart'],
    ['no login tip outside the desktop program', { autostartTip: { ...base.autostartTip, callCaught: true, desktop: false } }, 'tour'],
    ['no login tip when it is on', { autostartTip: { ...base.autostartTip, callCaught: true, startAtLogin: true } }, 'tour'],
    ['the tour', {}, 'tour'],
    ['nothing twice a launch', { announced: true }, null],
    ['nothing with suggestions off', { suggestionsOn: false }, null],
    ['nothing before a first note', { firstNote: false }, null],
    ['nothing while uploading', { uploading: true }, null],
    ['nothing under a nudge', { nudgeUp: true }, null],
    ['nothing over a busy strip', { stripEmpty: false }, null],
    ['nothing while the assistant is busy', { assistantIdle: false }, null],
    ['nothing in the first 20 s', { launchedAt: NOW - 19_999 }, null],
  ] as const)('%s', (_, over, kind) => {
    expect(newsStep({ ...base, ...over }, tourPick)?.kind ?? null).toBe(kind);
  });

  it.each([
    [{ launchedAt: NOW - 10_000 }, false, 2_000],
    [{}, false, 15_000],
    [{}, true, 2_000],
    [{ announced: true }, false, null],
    [{ announced: true, updateReady: '1.3.0' }, false, 15_000],
    [{ announced: true, updateReady: '1.3.0', updateShownFor: '1.3.0' }, false, null],
  ] as const)('next tick for %j (showing %s) is %s', (over, showing, ms) => {
    expect(nextTick({ ...base, ...over }, showing)).toBe(ms);
  });

  it('reports a toast left after 3 s as ignored, before that as unseen', () => {
    expect([leftReaction(2_999), leftReaction(3_000)]).toEqual(['unseen', 'ignored']);
  });
});
