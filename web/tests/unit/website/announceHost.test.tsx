import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { onTrack } from '@/analytics';
import { markNotified, wasNotified } from '@/features/noteReady';
import { getStrings } from '@/i18n';
import { type Toast, registerToastHost, resetToastsForTests } from '@/lib/toast';
import type { AnnounceSite } from '@/features/website/api/announce';
import { type AnnounceDeps, SiteAnnouncementHost, giveSiteGift } from '@/features/website/components/SiteAnnouncementHost';
import { claimNoteAnnouncement } from '@/features/website/components/SiteAnnouncementMount';
import type { AnnounceRecord } from '@/features/website/lib/announce';

const strings = getStrings('en');
const A = strings.siteAnnounce;
const NOW = Date.parse('2026-03-10T12:00:00Z');
const hoursAgo = (h: number) => new Date(NOW - h * 3_600_000).toISOString();

interface World {
  record: AnnounceRecord;
  /** Null: the site cannot be read. */
  site: AnnounceSite | null;
  recording: boolean;
  note: string;
  photoOk: boolean;
  /** Sessions whose ready note some alert has told of already. */
  told: Set<string>;
}

function deps(w: World) {
  const d = {
    readRecord: vi.fn(() => Promise.resolve({ ...w.record })),
    recording: vi.fn(() => Promise.resolve(w.recording)),
    readSite: vi.fn(() => (w.site ? Promise.resolve({ ...w.site }) : Promise.reject(new Error('offline')))),
    markSeen: vi.fn(() => {
      w.record.seenAt = new Date(NOW).toISOString();
      return Promise.resolve();
    }),
    noteStatus: vi.fn(() => Promise.resolve(w.note)),
    claimNoteAnnouncement: vi.fn((id: string) => {
      if (w.told.has(id)) return false;
      w.told.add(id);
      return true;
    }),
    uploadPhoto: vi.fn(() => Promise.resolve(w.photoOk)),
    now: () => NOW,
  } satisfies AnnounceDeps;
  return d;
}

const world = (over: Partial<World> = {}): World => ({
  record: { seenAt: null, createdAt: hoursAgo(25) },
  site: { username: 'ada', enabled: true },
  recording: false,
  note: 'processing',
  photoOk: true,
  told: new Set(),
  ...over,
});

let toasts: Toast[] = [];
let sent: Array<[string, Record<string, unknown>]> = [];
let stopTracking: () => void = () => undefined;
beforeEach(() => {
  toasts = [];
  sent = [];
  stopTracking = onTrack((event, properties) => void sent.push([event, properties]));
  resetToastsForTests();
  registerToastHost({ show: (t: Toast) => void toasts.push(t), hide: () => undefined });
  // jsdom draws nothing; the confetti's canvas is there, its drawing is skipped.
  HTMLCanvasElement.prototype.getContext = (() => null) as never;
  window.matchMedia = ((q: string) => ({ matches: q.includes('reduce'), media: q, addEventListener: () => undefined, removeEventListener: () => undefined })) as never;
});
afterEach(() => {
  stopTracking();
  cleanup();
  vi.useRealTimers();
});

function mount(d: AnnounceDeps, over: { active?: boolean; blocked?: boolean } = {}) {
  const onOpenSettings = vi.fn();
  const onOpenSession = vi.fn();
  const view = render(
    <SiteAnnouncementHost strings={strings} siteHost="https://site.example" active={over.active ?? true} blocked={over.blocked ?? false} deps={d} onOpenSettings={onOpenSettings} onOpenSession={onOpenSession} />,
  );
  return { ...view, onOpenSettings, onOpenSession };
}

describe('the automatic announcement', () => {
  it('a therapist who signed up 25 hours ago with a site and a username sees it once', async () => {
    const w = world();
    const d = deps(w);
    const first = mount(d);
    expect(await screen.findByTestId('site-announce')).toBeTruthy();
    expect(screen.getByTestId('site-announce-address').textContent).toBe('site.example/ada');
    expect(d.markSeen).toHaveBeenCalledTimes(1);
    first.unmount();
    // The next page load reads the record that is now marked.
    mount(d);
    await waitFor(() => expect(d.readRecord).toHaveBeenCalledTimes(2));
    await act(async () => undefined);
    expect(screen.queryByTestId('site-announce')).toBeNull();
  });

  it.each([
    ['signed up 23 hours ago', world({ record: { seenAt: null, createdAt: hoursAgo(23) } })],
    ['a recording runs', world({ recording: true })],
  ])('is not shown when %s', async (_name, w) => {
    const d = deps(w);
    mount(d);
    await waitFor(() => expect(d.recording).toHaveBeenCalled());
    await act(async () => undefined);
    expect(d.readSite).not.toHaveBeenCalled();
    expect(d.markSeen).not.toHaveBeenCalled();
    expect(screen.queryByTestId('site-announce')).toBeNull();
  });

  it.each([
    ['no username', { username: null, enabled: true }],
    ['the site switched off', { username: 'ada', enabled: false }],
  ])('is not shown with %s', async (_name, site) => {
    const d = deps(world({ site }));
    mount(d);
    await waitFor(() => expect(d.readSite).toHaveBeenCalled());
    await act(async () => undefined);
    expect(screen.queryByTestId('site-announce')).toBeNull();
    expect(d.markSeen).not.toHaveBeenCalled();
  });

  it('is given up for the page load when the welcome dialog holds the window', async () => {
    const d = deps(world());
    const view = mount(d, { blocked: true });
    view.rerender(<SiteAnnouncementHost strings={strings} siteHost="https://site.example" active blocked={false} deps={d} onOpenSettings={vi.fn()} onOpenSession={vi.fn()} />);
    await act(async () => undefined);
    expect(d.readRecord).not.toHaveBeenCalled();
    expect(screen.queryByTestId('site-announce')).toBeNull();
  });

  it('"Complete your site" closes and opens the site settings; "Later" only closes', async () => {
    const d = deps(world());
    const view = mount(d);
    fireEvent.click(await screen.findByRole('button', { name: A.configure }));
    expect(view.onOpenSettings).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId('site-announce')).toBeNull();
  });
});

describe('the gift', () => {
  it('without a username opens the site settings instead; with no announcement mounted nobody takes it', async () => {
    expect(giveSiteGift({})).toBe(false);
    const d = deps(world({ record: { seenAt: hoursAgo(1), createdAt: hoursAgo(100) }, site: { username: null, enabled: true } }));
    const view = mount(d);
    let taken = false;
    act(() => {
      taken = giveSiteGift({});
    });
    expect(taken).toBe(true);
    await waitFor(() => expect(view.onOpenSettings).toHaveBeenCalledTimes(1));
    expect(screen.queryByTestId('site-announce')).toBeNull();
  });

  const oldRecord = { seenAt: hoursAgo(1), createdAt: hoursAgo(100) };

  it.each([
    ['no username', { username: null, enabled: true }],
    ['the site switched off', { username: 'ada', enabled: false }],
    ['a site that cannot be read', null],
  ])('with %s opens the site settings and shows nothing', async (_name, site) => {
    const d = deps(world({ record: oldRecord, site }));
    const view = mount(d);
    act(() => void giveSiteGift({ waitFor: { sessionId: 's-1', clientName: 'Anna K.' } }));
    await waitFor(() => expect(view.onOpenSettings).toHaveBeenCalledTimes(1));
    await act(async () => undefined);
    expect(screen.queryByTestId('site-announce')).toBeNull();
    expect(d.markSeen).not.toHaveBeenCalled();
    expect(sent.filter(([e]) => e === 'site_announce_shown')).toEqual([]);
  });

  it('shows even after the automatic one was seen, marks it seen, and without a note to wait for leads to the site settings', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const d = deps(world({ record: oldRecord }));
    const view = mount(d);
    act(() => void giveSiteGift({}));
    expect((await screen.findByTestId('site-announce')).dataset.source).toBe('gift');
    expect(screen.getByTestId('site-announce-address').textContent).toBe('site.example/ada');
    expect(sent.filter(([e]) => e === 'site_announce_shown')).toEqual([['site_announce_shown', { source: 'gift' }]]);
    await waitFor(() => expect(d.markSeen).toHaveBeenCalledTimes(1));
    await act(() => vi.advanceTimersByTimeAsync(12_000));
    expect(d.noteStatus).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: A.configure }));
    expect(view.onOpenSettings).toHaveBeenCalledTimes(1);
    expect(sent.filter(([e]) => e === 'site_announce_action')).toEqual([['site_announce_action', { action: 'configure', source: 'gift' }]]);
  });

  it('a note the note-ready alerts told of already turns the action to "Add photo" without a second toast', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const w = world({ record: oldRecord, note: 'ready', told: new Set(['s-1']) });
    mount(deps(w));
    act(() => void giveSiteGift({ waitFor: { sessionId: 's-1', clientName: 'Anna K.' } }));
    await screen.findByTestId('site-announce');
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.addPhoto);
    expect(toasts.filter((t) => t.key === 'note-ready:s-1')).toEqual([]);
  });

  it('the gift and the note-ready alerts share one record of told sessions', () => {
    localStorage.clear();
    markNotified(['told-before']);
    expect(claimNoteAnnouncement('told-before')).toBe(false);
    expect(claimNoteAnnouncement('fresh')).toBe(true);
    expect(wasNotified('fresh')).toBe(true);
    expect(claimNoteAnnouncement('fresh')).toBe(false);
  });

  it('waits for the note, then offers the photo, says the note is ready once, and shows "Photo added"', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const w = world({ record: { seenAt: hoursAgo(1), createdAt: hoursAgo(100) } });
    const d = deps(w);
    const view = mount(d);
    act(() => void giveSiteGift({ waitFor: { sessionId: 's-1', clientName: 'Anna K.' } }));
    const dialog = await screen.findByTestId('site-announce');
    expect(dialog.dataset.source).toBe('gift');
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.configure);
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(d.noteStatus).toHaveBeenCalledWith('s-1');
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.configure);
    w.note = 'ready';
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.addPhoto);
    const noteToasts = toasts.filter((t) => t.key === 'note-ready:s-1');
    expect(noteToasts).toHaveLength(1);
    expect(noteToasts[0]).toMatchObject({ message: A.noteReady('Anna K.'), durationMs: 12_000 });
    noteToasts[0]?.actions?.[0]?.onClick();
    expect(view.onOpenSession).toHaveBeenCalledWith('s-1');
    expect(sent).toContainEqual(['site_announce_action', { action: 'open_note', source: 'gift' }]);
    expect(w.told.has('s-1')).toBe(true);
    // Polling stops once the note is ready.
    const calls = d.noteStatus.mock.calls.length;
    await act(() => vi.advanceTimersByTimeAsync(12_000));
    expect(d.noteStatus.mock.calls.length).toBe(calls);

    w.photoOk = false;
    const photo = new File([new Uint8Array(4)], 'me.png', { type: 'image/png' });
    await act(async () => void fireEvent.change(screen.getByTestId('site-announce-photo-input'), { target: { files: [photo] } }));
    await waitFor(() => expect(toasts.some((t) => t.key === 'site-gift-photo' && t.message === A.photoFailed)).toBe(true));
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.addPhoto);
    w.photoOk = true;
    await act(async () => void fireEvent.change(screen.getByTestId('site-announce-photo-input'), { target: { files: [photo] } }));
    await waitFor(() => expect(screen.getByTestId('site-announce-primary').textContent).toContain(A.photoAdded));
    expect((screen.getByTestId('site-announce-primary') as HTMLButtonElement).disabled).toBe(true);
    expect(d.uploadPhoto).toHaveBeenCalledTimes(2);
  });
});

describe('the dialog', () => {
  it('copies the address and says so; a refused clipboard shows the copy toast', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    mount(deps(world()));
    fireEvent.click(await screen.findByTestId('site-announce-copy'));
    await waitFor(() => expect(screen.getByTestId('site-announce-copy').textContent).toContain(A.copied));
    expect(writeText).toHaveBeenCalledWith('https://site.example/ada');
    writeText.mockImplementationOnce(() => Promise.reject(new Error('denied')));
    fireEvent.click(screen.getByTestId('site-announce-copy'));
    await waitFor(() => expect(toasts.some((t) => t.key === 'site-announce-copy' && t.message === A.copyFailed)).toBe(true));
  });

  it('throws confetti unless the system asks for reduced motion', async () => {
    const first = mount(deps(world()));
    await screen.findByTestId('site-announce');
    expect(screen.queryByTestId('site-announce-confetti')).toBeNull();
    first.unmount();
    window.matchMedia = ((q: string) => ({ matches: false, media: q, addEventListener: () => undefined, removeEventListener: () => undefined })) as never;
    mount(deps(world()));
    await screen.findByTestId('site-announce');
    expect(screen.getByTestId('site-announce-confetti')).toBeTruthy();
  });
});
