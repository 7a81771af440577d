// The website editor against the fake cloud: loading, a failed load with Retry, and edits in two
// tabs that reach the cloud as one save of the newest document.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import { sectionSwitches } from '@/features/schedule';
import { SiteEditor } from '@/features/website';
import { type FakeCloud, failNext, serveFakeCloud, signedInClient } from '../helpers';

const strings = getStrings('en');
const E = strings.site.editor;

let cloud: FakeCloud;
serveFakeCloud((c) => (cloud = c));

let client: SupabaseClient;
let userId: string;
const opened: string[] = [];

beforeEach(async () => {
  ({ client, userId } = await signedInClient(cloud, { auth: { storageKey: `editor-${Math.random()}` } }));
  await client.from('therapist_site_settings').delete().eq('therapist_id', userId);
  // The seeded account has its site switched off; these tests edit a switched-on site.
  await client.from('therapist_profiles').update({ site_section_enabled: true }).eq('id', userId);
  sectionSwitches.reset();
  cloud.calls.splice(0);
  opened.splice(0);
});
// Unmounting saves a waiting change; that save lands before the next test starts counting.
afterEach(async () => {
  cleanup();
  let seen = -1;
  while (seen !== cloud.calls.length) {
    seen = cloud.calls.length;
    await new Promise((r) => setTimeout(r, 250));
  }
});

const saves = () => cloud.calls.filter((c) => c.kind === 'table' && c.table === 'therapist_site_settings' && c.method === 'POST');
const plain = (text: string) => text.replace(/\s+/gu, ' ');

function renderEditor(saveDelayMs?: number) {
  return render(<SiteEditor strings={strings} locale="en" client={client} userId={userId} onOpenSection={(s) => opened.push(s)} saveDelayMs={saveDelayMs} />);
}

describe('SiteEditor', () => {
  it('saves a block edit and a design change together once, with the newest document', async () => {
    // A quiet period long enough for both edits even on a heavily loaded machine.
    renderEditor(6000);
    await screen.findByTestId('site-content', {}, { timeout: 10_000 });
    expect(plain(screen.getByTestId('site-address').textContent ?? '')).toBe(plain(E.noAddress));
    fireEvent.change(screen.getByTestId('site-tagline'), { target: { value: 'I help with anxiety' } });
    fireEvent.mouseDown(screen.getByTestId('site-tab-design'), { button: 0 });
    fireEvent.click(await screen.findByRole('button', { name: 'Teal' }));
    await waitFor(() => expect(saves()).toHaveLength(1), { timeout: 20_000 });
    const { data } = await client.from('therapist_site_settings').select('settings').eq('therapist_id', userId).single();
    const settings = (data as { settings: { v: { tagline: string }; theme: { palette: string } } }).settings;
    expect(settings.v.tagline).toBe('I help with anxiety');
    expect(settings.theme.palette).toMatch(/-teal-/);
    // Nothing else waits: no second save follows.
    await new Promise((r) => setTimeout(r, 3000));
    expect(saves()).toHaveLength(1);
  });

  it('leaving the editor saves a waiting change at once', async () => {
    // A quiet period far longer than the test: only the flush on leaving can save.
    const { unmount } = renderEditor(600_000);
    await screen.findByTestId('site-content', {}, { timeout: 10_000 });
    fireEvent.change(screen.getByTestId('site-tagline'), { target: { value: 'Saved on leave' } });
    unmount();
    await waitFor(() => expect(saves()).toHaveLength(1), { timeout: 5000 });
  });

  it('shows the load failure with Retry, which loads', async () => {
    await failNext(cloud, { table: 'therapist_profiles', method: 'GET', times: 1 });
    renderEditor();
    const failed = await screen.findByTestId('site-load-failed', {}, { timeout: 10_000 });
    expect(failed.textContent).toContain(E.loadFailed);
    fireEvent.click(screen.getByRole('button', { name: E.retry }));
    await screen.findByTestId('site-content', {}, { timeout: 10_000 });
    expect(saves()).toHaveLength(0);
  });

  it('the preview without an address offers the account instead of a frame', async () => {
    renderEditor();
    await screen.findByTestId('site-content', {}, { timeout: 10_000 });
    fireEvent.mouseDown(screen.getByTestId('site-tab-preview'), { button: 0 });
    await screen.findByTestId('site-preview-no-address');
    expect(screen.queryByTestId('site-preview-frame')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: E.openAccount }));
    expect(opened).toEqual(['account']);
  });

  it('with an address, the preview frames exactly the public page, sandboxed to scripts and its own origin', async () => {
    const set = await client.from('therapist_profiles').update({ username: 'demo_therapist' }).eq('id', userId);
    expect(set.error).toBeNull();
    try {
      render(<SiteEditor strings={strings} locale="en" client={client} userId={userId} onOpenSection={() => undefined} siteHost="https://site.test/" />);
      await screen.findByTestId('site-content', {}, { timeout: 10_000 });
      expect(screen.getByTestId('site-address').textContent).toBe('site.test/demo_therapist');
      fireEvent.mouseDown(screen.getByTestId('site-tab-preview'), { button: 0 });
      const frame = (await screen.findByTestId('site-preview-frame', {}, { timeout: 10_000 })) as HTMLIFrameElement;
      expect(frame.getAttribute('src')).toBe('https://site.test/demo_therapist');
      expect(frame.getAttribute('sandbox')?.split(' ').sort()).toEqual(['allow-same-origin', 'allow-scripts']);
      expect(frame.getAttribute('referrerpolicy')).toBe('no-referrer');
    } finally {
      await client.from('therapist_profiles').update({ username: null }).eq('id', userId);
    }
  });

  it('turning the site off asks first, then hides the tabs; turning it on brings them back', async () => {
    const T = strings.sectionToggles.site;
    const enabled = async () => ((await client.from('therapist_profiles').select('site_section_enabled').eq('id', userId).single()).data as { site_section_enabled: unknown }).site_section_enabled;
    renderEditor();
    await screen.findByTestId('site-content', {}, { timeout: 10_000 });
    fireEvent.click(screen.getByTestId('site-switch'));
    await screen.findByTestId('site-off-dialog');
    expect(await enabled()).not.toBe(false);
    fireEvent.click(screen.getByTestId('site-turn-off'));
    await screen.findByTestId('site-off');
    expect(screen.queryByTestId('site-content')).toBeNull();
    await waitFor(async () => expect(await enabled()).toBe(false));
    expect(plain(screen.getByTestId('site-turn-on').textContent ?? '')).toBe(plain(T.turnOn));
    fireEvent.click(screen.getByTestId('site-turn-on'));
    await screen.findByTestId('site-content');
    await waitFor(async () => expect(await enabled()).toBe(true));
  });
});
