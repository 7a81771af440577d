import { afterEach, describe, expect, it, vi } from 'vitest';
import { clientFeedback as en } from '@/i18n/locales/en/clientFeedback';
import type { Toast } from '@/lib/toast';
import { ANNOUNCED_KEY, REVIEWS_EVERY_MS, REVIEWS_FIRST_MS, archivedClientNotice, checkNewReviews, shortName, watchNewReviews, type ArchiveDeps, type ReviewDeps } from '@/features/assistant/feedback/notices';

afterEach(() => vi.useRealTimers());

describe('archived-client notice', () => {
  it.each([
    ['Anna Maria Petrova', 'Anna P.'],
    ['  Олег   Іванович  ', 'Олег І.'],
    ['Velna', 'Velna'],
    ['Émile Ørsted', 'Émile Ø.'],
  ])('shortens %j to %j', (name, short) => {
    expect(shortName(name)).toBe(short);
  });

  function deps(over: Partial<ArchiveDeps> = {}) {
    const shown: Toast[] = [];
    const d: ArchiveDeps = {
      strings: () => en,
      readClient: async () => ({ display_name: 'Anna Maria Petrova', is_demo: false }),
      inviteCopied: async () => false,
      linkActive: async () => true,
      copyText: async () => true,
      show: (t) => void shown.push(t),
      ...over,
    };
    return { d, shown };
  }

  it('suggests asking Anna P. and copies the text on request', async () => {
    const copied: string[] = [];
    const { d, shown } = deps({ copyText: async (id) => (copied.push(id), true) });
    expect(await archivedClientNotice('c1', d)).toBe(true);
    expect(shown[0]).toMatchObject({ key: 'vaxo:client-feedback-archive', message: 'Anna P. has finished therapy. A good time to ask what helped.', durationMs: 0 });
    shown[0].actions![0].onClick();
    await vi.waitFor(() => expect(shown).toHaveLength(2));
    expect(copied).toEqual(['c1']);
    expect(shown[1]).toMatchObject({ message: 'Text with the link copied', color: 'positive' });
  });

  it('reports a failed copy', async () => {
    const { d, shown } = deps({ copyText: async () => false });
    await archivedClientNotice('c1', d);
    shown[0].actions![0].onClick();
    await vi.waitFor(() => expect(shown).toHaveLength(2));
    expect(shown[1]).toMatchObject({ message: "Couldn't copy", color: 'critical' });
  });

  it.each<[string, Partial<ArchiveDeps>]>([
    ['an example client', { readClient: async () => ({ display_name: 'Mark', is_demo: true }) }],
    ['a client without a name', { readClient: async () => ({ display_name: '  ', is_demo: false }) }],
    ['an unknown client', { readClient: async () => null }],
    ['a text already copied', { inviteCopied: async () => true }],
    ['a link that is off', { linkActive: async () => false }],
  ])('shows nothing for %s', async (_name, over) => {
    const { d, shown } = deps(over);
    expect(await archivedClientNotice('c1', d)).toBe(false);
    expect(shown).toEqual([]);
  });
});

describe('new site reviews notice', () => {
  function deps(rows: Array<{ created_at: string }>, over: Partial<ReviewDeps> = {}) {
    const shown: Toast[] = [];
    const store = new Map<string, string>();
    const d: ReviewDeps = {
      userId: () => 'u1',
      strings: () => en,
      visible: () => true,
      recording: () => false,
      shouldCheck: async () => true,
      newReviews: async () => rows,
      openReviews: vi.fn(),
      show: (t) => void shown.push(t),
      storage: { get: (k) => store.get(k) ?? null, set: (k, v) => void store.set(k, v) },
      ...over,
    };
    return { d, shown, store };
  }

  it('announces the new reviews once and never the older ones again', async () => {
    const rows = [{ created_at: '2026-03-10T10:00:00Z' }, { created_at: '2026-03-09T10:00:00Z' }];
    const { d, shown, store } = deps(rows);
    expect(await checkNewReviews(d)).toBe(2);
    expect(shown[0]).toMatchObject({ key: 'vaxo:site-review-new', message: '2 new reviews on your site. Read them and decide which to publish.' });
    shown[0].actions![0].onClick();
    expect(d.openReviews).toHaveBeenCalled();
    expect(JSON.parse(store.get(ANNOUNCED_KEY)!)).toEqual({ u1: '2026-03-10T10:00:00Z' });
    expect(await checkNewReviews(d)).toBe(0);
    rows.unshift({ created_at: '2026-03-10T12:00:00Z' });
    expect(await checkNewReviews(d)).toBe(1);
    expect(shown[1].message).toBe('Someone left a review on your site. Read it and decide whether to publish it.');
    store.clear();
    expect(await checkNewReviews(d)).toBe(3);
  });

  it.each<[string, Partial<ReviewDeps>]>([
    ['while hidden', { visible: () => false }],
    ['while recording', { recording: () => true }],
    ['with notifications off or nothing new', { shouldCheck: async () => false }],
    ['signed out', { userId: () => null }],
  ])('stays silent %s', async (_name, over) => {
    const { d, shown } = deps([{ created_at: '2026-03-10T10:00:00Z' }], over);
    expect(await checkNewReviews(d)).toBe(0);
    expect(shown).toEqual([]);
  });

  it('checks 20 s after mount, then every 10 minutes, and stops cleanly', async () => {
    vi.useFakeTimers();
    const check = vi.fn(async () => false);
    const stop = watchNewReviews(deps([], { shouldCheck: check }).d);
    await vi.advanceTimersByTimeAsync(REVIEWS_FIRST_MS - 1);
    expect(check).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(check).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(REVIEWS_EVERY_MS);
    expect(check).toHaveBeenCalledTimes(2);
    stop();
    expect(vi.getTimerCount()).toBe(0);
  });
});
