import { describe, expect, it } from 'vitest';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { localizeEntry, parseReleaseNotes, type ItemTry, type ReleaseNotes } from '@/features/whatsNew/lib/releaseNotes';
import { NEWS_MEMORY_KEY, parseNewsMemory } from '@/features/assistant/news/memory';
import { AUTOSTART_TIP_KEY, NEWS_TOAST_KEY, NewsRunner, type NewsRunnerDeps } from '@/features/assistant/news/runner';
import type { StripToast } from '@/features/assistant/strip/queue';
import type { Outcome, Reaction } from '@/features/assistant/strip/attention';

const LAUNCH = Date.UTC(2026, 5, 20, 12);

const NOTES = parseReleaseNotes({
  latest: '1.2.0',
  versions: {
    '1.2.0': {
      version: '1.2.0',
      date: '2026-06-18',
      summary: 's',
      sections: [
        {
          emoji: '',
          title: 'New',
          items: [{ title: 'Series', importance: 8, announce: { title: 'Weekly series', text: 'Repeat a session every week.' }, try: { kind: 'route', route: '/schedule#series' } }],
        },
      ],
    },
  },
}) as ReleaseNotes;

function rig(over: Partial<NewsRunnerDeps> = {}, grant: Outcome = 'granted', callCaught = false) {
  let now = LAUNCH;
  const timers: { at: number; fn: () => void; id: number }[] = [];
  let ids = 0;
  const store = new Map<string, string>();
  const shown: StripToast[] = [];
  let onStrip: StripToast | null = null;
  const reactions: Reaction[] = [];
  const asks: (string | undefined)[] = [];
  const calls: string[] = [];
  const tried: ItemTry[] = [];
  const deps: NewsRunnerDeps = {
    now: () => now,
    launchedAt: LAUNCH,
    runningVersion: '1.2.0',
    setTimer: (fn, ms) => {
      timers.push({ at: now + ms, fn, id: ++ids });
      return ids;
    },
    clearTimer: (id) => {
      const i = timers.findIndex((t) => t.id === id);
      if (i >= 0) timers.splice(i, 1);
    },
    storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v) },
    strings: () => en.news,
    live: () => ({
      recording: false,
      uploading: false,
      suggestionsOn: true,
      firstNote: true,
      nudgeUp: false,
      stripEmpty: onStrip === null,
      assistantIdle: true,
      autostartTip: { desktop: true, callCaught, detectionOn: true, startAtLogin: false, dismissed: false },
      flagOn: () => true,
      practiceScope: true,
      scheduleOn: true,
    }),
    updateReady: () => null,
    updatedTo: () => null,
    loadNotes: async () => NOTES,
    entries: (n) => Object.values(n.versions).map((e) => localizeEntry(e, 'en')),
    budget: {
      ask: (v) => {
        asks.push(v);
        return grant;
      },
      react: (r) => void reactions.push(r),
    },
    strip: {
      show: (t) => {
        shown.push(t);
        onStrip = t;
      },
      hide: () => {
        onStrip = null;
      },
      present: (k) => onStrip?.key === k,
      visible: (k) => onStrip?.key === k,
    },
    act: {
      restart: () => calls.push('restart'),
      deferUpdate: () => calls.push('defer'),
      openNotes: () => calls.push('notes'),
      notesDone: () => calls.push('done'),
      enableAutostart: async () => true,
      tryItem: (t) => void tried.push(t),
      toast: (t) => void calls.push(`toast:${t.title ?? t.message}`),
      track: (e, p) => void calls.push(`${e}:${JSON.stringify(p)}`),
    },
    ...over,
  };
  const runner = new NewsRunner(deps);
  /** Runs every timer due up to `ms` from now, in time order. */
  const advance = async (ms: number) => {
    const end = now + ms;
    for (;;) {
      await Promise.resolve();
      timers.sort((a, b) => a.at - b.at);
      const t = timers[0];
      if (!t || t.at > end) break;
      timers.shift();
      now = t.at;
      t.fn();
    }
    now = end;
  };
  const memory = () => parseNewsMemory(store.get(NEWS_MEMORY_KEY) ?? null);
  const clear = () => (onStrip = null);
  const press = (label: string) => {
    const a = onStrip?.actions?.find((x) => x.label === label);
    if (!a) throw new Error(`no ${label} on ${JSON.stringify(onStrip)}`);
    onStrip = null;
    a.onClick();
  };
  return { runner, advance, shown, reactions, asks, calls, tried, memory, store, timers, clear, press, current: () => onStrip };
}

describe('news runner', () => {
  it('stays quiet for the first 20 s, then announces the tour item once per launch', async () => {
    const r = rig();
    r.runner.start();
    await r.advance(19_000);
    expect(r.shown).toHaveLength(0);
    await r.advance(3_000);
    expect(r.shown).toHaveLength(1);
    expect(r.shown[0]).toMatchObject({ key: NEWS_TOAST_KEY, news: true, title: 'Weekly series', message: 'Repeat a session every week.' });
    r.press('Try it');
    expect(r.tried).toEqual([{ kind: 'route', route: '/schedule#series' }]);
    expect(r.memory().tried).toEqual(['1.2.0#0.0']);
    expect(r.reactions).toEqual(['engaged']);
    await r.advance(120_000);
    expect(r.shown).toHaveLength(1);
    expect(r.timers).toHaveLength(0);
  });

  it.each([
    ['left after being seen 3 s: ignored and snoozed', 4_000, 'ignored', 1],
    ['left unseen: reported unseen and not counted', 1_000, 'unseen', 0],
  ] as const)('%s', async (_, visible, reaction, snoozes) => {
    const r = rig();
    r.runner.start();
    await r.advance(22_000);
    expect(r.current()).not.toBeNull();
    await r.advance(visible);
    r.clear();
    await r.advance(2_000);
    expect(r.reactions).toEqual([reaction]);
    expect(r.memory().later['1.2.0#0.0']?.count ?? 0).toBe(snoozes);
    expect(r.memory().shows['1.2.0#0.0'] ?? 0).toBe(snoozes);
  });

  it('third snooze in a row turns news off and says where the features went', async () => {
    const r = rig();
    r.store.set(NEWS_MEMORY_KEY, JSON.stringify({ laterStreak: 2 }));
    r.runner.start();
    await r.advance(22_000);
    r.press('Later');
    expect(r.memory().off).toBe(true);
    expect(r.calls).toContain(`toast:${en.news.off}`);
    expect(r.reactions).toEqual(['dismissed']);
  });

  it('shows nothing the budget refuses, and asks again later', async () => {
    const r = rig({}, 'deferred');
    r.runner.start();
    await r.advance(60_000);
    expect(r.shown).toHaveLength(0);
    expect(r.asks.length).toBeGreaterThan(1);
  });

  it('offers a ready update once, and leaving it defers the update', async () => {
    const r = rig({ updateReady: () => '1.3.0' });
    r.runner.start();
    await r.advance(1);
    expect(r.shown[0]).toMatchObject({ title: 'Vantor 1.3.0 is ready', newsKind: 'update' });
    expect(r.memory().updateShownFor).toBe('1.3.0');
    r.clear();
    await r.advance(2_000);
    expect(r.calls).toEqual(['defer']);
    await r.advance(20_000);
    // the tour still gets its turn after the update
    expect(r.shown.map((t) => t.title)).toEqual(['Vantor 1.3.0 is ready', 'Weekly series']);
  });

  it('announces a fresh update with the "updated" variant; Learn more opens the notes', async () => {
    const r = rig({ updatedTo: () => '1.2.0' });
    r.runner.start();
    await r.advance(22_000);
    expect(r.asks).toEqual(['updated']);
    expect(r.shown[0]).toMatchObject({ title: 'Vantor updated to 1.2.0', color: 'positive' });
    r.press('Learn more');
    expect(r.calls).toEqual(['notes']);
  });

  it('turning start at login on remembers it, confirms and reports', async () => {
    const r = rig({}, 'granted', true);
    r.runner.start();
    await r.advance(22_000);
    expect(r.shown[0].title).toBe('Start Vantor at login');
    r.press('Turn on');
    await r.advance(0);
    expect(r.store.get(AUTOSTART_TIP_KEY)).toBe('1');
    expect(r.calls).toEqual([`toast:${en.news.autostartOn}`, 'autostart_toggled:{"enabled":true,"surface":"nudge"}']);
  });

  it('stop takes the toast away and leaves no timer', async () => {
    const r = rig();
    r.runner.start();
    await r.advance(22_000);
    r.runner.stop();
    expect(r.current()).toBeNull();
    expect(r.timers).toHaveLength(0);
  });
});
