import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  entryFor,
  fetchReleaseNotes,
  localizeEntry,
  parseReleaseNotes,
  type ReleaseNotes,
} from '@/features/whatsNew/lib/releaseNotes';
import { WhatsNewController, type WhatsNewDeps } from '@/features/whatsNew/lib/controller';
import { LAST_SEEN_KEY } from '@/lib/versions';
import { getStrings, type Locale } from '@/i18n';
import type { Toast } from '@/lib/toast';
import { serveFakeCloud, type FakeCloud } from '../helpers';

function entry(version: string, extra: Record<string, unknown> = {}) {
  return {
    version,
    date: '2026-12-01',
    summary: `Сводка ${version}`,
    highlights: ['Главное'],
    sections: [
      {
        emoji: '✨',
        title: 'Новое',
        items: ['Быстрее запуск', { title: 'Расписание', kind: 'new', importance: 7, image: 'schedule.webp' }],
      },
    ],
    locales: {
      en: { summary: `Summary ${version}`, sections: [{ emoji: '✨', title: 'New', items: ['Faster start', { title: 'Schedule' }] }] },
      fr: { summary: `Résumé ${version}` },
      it: { summary: 'Riassunto' },
    },
    ...extra,
  };
}

function doc(versions: Record<string, unknown>, latest: string) {
  return { versions, latest, generated: '2026-12-02T00:00:00Z', schemaVersion: 2 };
}

// Dictionaries bind short words with no-break spaces.
const UNAVAILABLE = getStrings('en').whatsNew.unavailable;
const GOOD = doc({ '0.38.0': entry('0.38.0'), '0.39.0': entry('0.39.0') }, '0.39.0');

describe('release notes document', () => {
  it('reads a valid document, ignoring unknown languages and unsafe picture names', () => {
    const withBadImage = entry('0.39.0');
    (withBadImage.sections[0].items[1] as Record<string, unknown>).imageDark = '../secret.png';
    const notes = parseReleaseNotes(doc({ '0.39.0': withBadImage }, '0.39.0'))!;
    const e = notes.versions['0.39.0'];
    expect(Object.keys(e.locales).sort()).toEqual(['en', 'fr']);
    expect(e.sections[0].items[1]).toMatchObject({ title: 'Расписание', kind: 'new', importance: 7, image: 'schedule.webp' });
    expect(e.sections[0].items[1].imageDark).toBeUndefined();
  });

  it.each([
    ['the latest version is missing', doc({ '0.38.0': entry('0.38.0') }, '0.39.0')],
    ['a date that is not a plain date', doc({ '0.38.0': entry('0.38.0', { date: '2026-12-01T10:00' }), '0.39.0': entry('0.39.0') }, '0.39.0')],
    ['a date that does not exist', doc({ '0.39.0': entry('0.39.0', { date: '2026-02-30' }) }, '0.39.0')],
    ['an entry filed under another version', doc({ '0.39.0': entry('0.38.0') }, '0.39.0')],
    ['an item of an unknown kind', doc({ '0.39.0': entry('0.39.0', { sections: [{ title: 'x', items: [{ title: 'a', kind: 'removed' }] }] }) }, '0.39.0')],
    ['an importance beyond 10', doc({ '0.39.0': entry('0.39.0', { sections: [{ title: 'x', items: [{ title: 'a', importance: 11 }] }] }) }, '0.39.0')],
    ['a section without items', doc({ '0.39.0': entry('0.39.0', { sections: [{ title: 'x' }] }) }, '0.39.0')],
    ['no versions object', { latest: '0.39.0' }],
  ])('rejects the whole document for %s', (_why, d) => {
    expect(parseReleaseNotes(d)).toBeNull();
  });

  it.each<[Locale, string, string]>([
    ['ru', 'Сводка 0.39.0', 'Новое'],
    ['fr', 'Résumé 0.39.0', 'Новое'],
    ['de', 'Summary 0.39.0', 'New'],
    ['en', 'Summary 0.39.0', 'New'],
  ])('%s readers see %j', (locale, summary, section) => {
    const e = entryFor(parseReleaseNotes(GOOD)!, '0.39.0', locale)!;
    expect([e.summary, e.sections[0].title]).toEqual([summary, section]);
  });

  it('keeps the item ids of the base text in every language', () => {
    const n = parseReleaseNotes(GOOD)!.versions['0.39.0'];
    const ids = (l: Locale) => localizeEntry(n, l).sections.flatMap((s) => s.items.map((i) => i.id));
    expect(ids('en')).toEqual(ids('ru'));
    expect(localizeEntry(n, 'en').sections[0].items[0].title).toBe('Faster start');
  });

  it('without any translation, every reader gets the base text', () => {
    const bare = { ...entry('0.39.0'), locales: {} };
    const n = parseReleaseNotes(doc({ '0.39.0': bare }, '0.39.0'))!;
    expect(entryFor(n, '0.39.0', 'uk')!.summary).toBe('Сводка 0.39.0');
    expect(entryFor(n, '0.40.0', 'uk')).toBeNull();
  });
});

describe('reading the notes file', () => {
  let cloud: FakeCloud;
  serveFakeCloud((c) => (cloud = c));
  beforeEach(() => cloud.storage.delete('app-releases/whatsnew.json'));

  const publish = (body: unknown) =>
    cloud.storage.set('app-releases/whatsnew.json', { bytes: Buffer.from(JSON.stringify(body)), contentType: 'application/json', owner: null });

  it('reads the public file past every cache', async () => {
    publish(GOOD);
    const seen: Array<RequestInit | undefined> = [];
    const spy: typeof fetch = (input, init) => {
      seen.push(init);
      return fetch(input, init);
    };
    const notes = await fetchReleaseNotes(spy);
    expect(notes?.latest).toBe('0.39.0');
    expect(seen[0]?.cache).toBe('no-store');
  });

  it('a missing or rejected file reads as nothing and is logged', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(await fetchReleaseNotes()).toBeNull();
    publish(doc({ '0.38.0': entry('0.38.0') }, '0.39.0'));
    expect(await fetchReleaseNotes()).toBeNull();
    expect(warn.mock.calls.filter((c) => c[0] === '[whats-new] fetch failed')).toHaveLength(2);
  });
});

describe("what's new in the main window", () => {
  let toasts: Toast[];
  let loads: number;
  let notes: ReleaseNotes | null;
  let hostsToasts: boolean;

  function controller(running = '0.39.0', locale: Locale = 'en') {
    const deps: WhatsNewDeps = {
      runningVersion: running,
      loadNotes: async () => {
        loads += 1;
        return notes;
      },
      locale: () => locale,
      strings: () => getStrings(locale),
      showToast: (t) => toasts.push(t),
      assistantHostsToasts: () => hostsToasts,
    };
    return new WhatsNewController(deps);
  }

  beforeEach(() => {
    localStorage.clear();
    toasts = [];
    loads = 0;
    notes = parseReleaseNotes(GOOD);
    hostsToasts = false;
  });

  it('the unavailable text is the English wording', () => {
    expect(UNAVAILABLE.replace(/\u00a0/g, ' ')).toBe('Release notes are not available yet.');
  });

  it('a fresh install remembers its version and offers nothing', async () => {
    const c = controller();
    await c.check('0.39.0');
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.39.0');
    expect(loads).toBe(0);
    expect(c.pending).toBeNull();
  });

  it("the first start of a new version hands its notes to the assistant once; done marks them seen", async () => {
    localStorage.setItem(LAST_SEEN_KEY, '0.38.0');
    const c = controller('0.39.0', 'fr');
    let changes = 0;
    c.subscribe(() => (changes += 1));
    await c.check('0.39.0');
    expect(c.pending?.summary).toBe('Résumé 0.39.0');
    expect(c.offer(false)).toBeNull();
    const offer = c.offer(true)!;
    expect(offer.entry.version).toBe('0.39.0');
    offer.done();
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.39.0');
    expect(c.pending).toBeNull();
    expect(changes).toBe(2);
    await controller('0.39.0').check('0.39.0');
    expect(loads).toBe(1);
  });

  it("notes kept for an update's version are not offered while another version runs", async () => {
    localStorage.setItem(LAST_SEEN_KEY, '0.37.0');
    notes = parseReleaseNotes(doc({ '0.39.0': entry('0.39.0'), '0.40.0': entry('0.40.0') }, '0.40.0'));
    const c = controller('0.39.0');
    await c.check('0.40.0');
    expect(c.pending?.version).toBe('0.40.0');
    expect(c.offer(true)).toBeNull();
  });

  it('an entry counts as seen only when a view showed it', async () => {
    localStorage.setItem(LAST_SEEN_KEY, '0.38.0');
    const c = controller();
    await c.check('0.39.0');
    const e = c.pending!;
    expect(await c.open(e)).toBe(false);
    const off = c.registerOpener(() => false);
    expect(await c.open(e)).toBe(false);
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.38.0');
    off();
    const shown: string[] = [];
    c.registerOpener(async (x) => {
      shown.push(x.version);
      return true;
    });
    expect(await c.open(e)).toBe(true);
    expect(shown).toEqual(['0.39.0']);
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.39.0');
  });

  it('the menu opens the running version, else the latest, and marks the running version seen', async () => {
    localStorage.setItem(LAST_SEEN_KEY, '0.30.0');
    const shown: string[] = [];
    const running = controller('0.39.0');
    running.registerOpener((e) => (shown.push(e.version), true));
    await running.openFromMenu();
    const newer = controller('0.41.0');
    newer.registerOpener((e) => (shown.push(e.version), true));
    await newer.openFromMenu();
    expect(shown).toEqual(['0.39.0', '0.39.0']);
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.41.0');
    expect(toasts).toEqual([]);
  });

  it('no notes: the critical toast, with a Retry that reads again when the assistant hosts toasts', async () => {
    notes = null;
    await controller().openFromMenu();
    expect(toasts[0]).toMatchObject({ color: 'critical', message: UNAVAILABLE });
    expect(toasts[0].actions).toBeUndefined();
    hostsToasts = true;
    await controller().openFromMenu();
    expect(toasts[1].actions?.map((a) => a.label)).toEqual(['Retry']);
    toasts[1].actions![0].onClick();
    await vi.waitFor(() => expect(loads).toBe(3));
  });

  it('notes that no view can show give the same toast without Retry', async () => {
    hostsToasts = true;
    const c = controller();
    c.registerOpener(() => {
      throw new Error('view gone');
    });
    await c.openFromMenu();
    expect(toasts).toHaveLength(1);
    expect(toasts[0]).toMatchObject({ color: 'critical', message: UNAVAILABLE });
    expect(toasts[0].actions).toBeUndefined();
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBeNull();
  });
});
