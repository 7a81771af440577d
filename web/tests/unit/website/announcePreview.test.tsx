// The developer preview's site announcement: shown at once for the named username, touching
// neither the service nor the analytics.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { onTrack } from '@/analytics';
import { SiteAnnouncePreview, announcePreviewFor } from '@/features/website';
import { PREVIEW_USERNAME } from '@/features/website/lib/announce';
import { getStrings } from '@/i18n';

const strings = getStrings('en');
const A = strings.siteAnnounce;

let sent: string[] = [];
let stop: () => void = () => undefined;
beforeEach(() => {
  sent = [];
  stop = onTrack((event) => void sent.push(event));
  HTMLCanvasElement.prototype.getContext = (() => null) as never;
  window.matchMedia = ((q: string) => ({ matches: q.includes('reduce'), media: q, addEventListener: () => undefined, removeEventListener: () => undefined })) as never;
});
afterEach(() => {
  stop();
  cleanup();
  vi.unstubAllGlobals();
});

describe('announcePreviewFor', () => {
  it.each([
    [{ screen: 'site_announce', username: ' ada_lake ' }, { username: 'ada_lake', gift: false }],
    [{ screen: 'site_gift', username: 'ada_lake' }, { username: 'ada_lake', gift: true }],
    [{ screen: 'site_announce', gift: true }, { username: PREVIEW_USERNAME, gift: true }],
    [{ screen: 'site_announce', username: '   ' }, { username: PREVIEW_USERNAME, gift: false }],
    [{ screen: 'site_announce', username: 42 }, { username: PREVIEW_USERNAME, gift: false }],
    [{ screen: 'insights', username: 'ada_lake' }, null],
    [{ username: 'ada_lake' }, null],
    [null, null],
  ])('%j gives %j', (state, want) => {
    expect(announcePreviewFor(state)).toEqual(want);
  });
});

describe('SiteAnnouncePreview', () => {
  it('shows the announcement for the username with "Complete your site", which closes it', () => {
    render(<SiteAnnouncePreview strings={strings} siteHost="https://site.example/" preview={{ username: 'ada_lake', gift: false }} />);
    const dialog = screen.getByTestId('site-announce');
    expect(dialog.dataset.source).toBe('auto');
    expect(screen.getByTestId('site-announce-address').textContent).toBe('site.example/ada_lake');
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.configure);
    fireEvent.click(screen.getByTestId('site-announce-primary'));
    expect(screen.queryByTestId('site-announce')).toBeNull();
    expect(sent).toEqual([]);
  });

  it('the gift offers the photo and, without any upload, shows "Photo added"', async () => {
    const upload = vi.fn();
    vi.stubGlobal('fetch', upload);
    render(<SiteAnnouncePreview strings={strings} siteHost="https://site.example" preview={{ username: 'ada_lake', gift: true }} />);
    expect(screen.getByTestId('site-announce').dataset.source).toBe('gift');
    expect(screen.getByTestId('site-announce-primary').textContent).toBe(A.addPhoto);
    const photo = new File([new Uint8Array(4)], 'me.png', { type: 'image/png' });
    fireEvent.change(screen.getByTestId('site-announce-photo-input'), { target: { files: [photo] } });
    await waitFor(() => expect(screen.getByTestId('site-announce-primary').textContent).toContain(A.photoAdded));
    expect((screen.getByTestId('site-announce-primary') as HTMLButtonElement).disabled).toBe(true);
    expect(upload).not.toHaveBeenCalled();
    expect(sent).toEqual([]);
  });
});
