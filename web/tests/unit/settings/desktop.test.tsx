// The desktop rows of the settings: Open at Login, muted meeting apps and the permissions on Linux.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { fakeDesktop, noDesktop, signedInClient } from '../helpers';
import { getStrings } from '@/i18n';
import { onTrack } from '@/analytics';
import { SettingsView } from '@/features/settings';
import { BROWSER, viewProps } from './viewProps';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let client: SupabaseClient;
let userId: string;
const strings = getStrings('en');
const S = strings.settingsPage;
const plain = (s: string | null | undefined) => (s ?? '').replace(/[\s\u2060]+/g, ' ');

function show(section: string) {
  return render(<SettingsView {...viewProps(client, { userId, section, context: { ...BROWSER, desktop: true } })} />);
}

beforeAll(async () => {
  cloud = await startFakeCloud();
  ({ client, userId } = await signedInClient(cloud, { auth: { storageKey: 'settings-desktop' } }));
});
afterAll(async () => cloud.close());
afterEach(() => {
  cleanup();
  noDesktop();
});

describe('desktop settings', () => {
  it('Open at Login enables and disables the login entry and reports each change', async () => {
    let enabled = false;
    const fake = fakeDesktop({
      commands: {
        'plugin:autostart|is_enabled': () => enabled,
        'plugin:autostart|enable': () => void (enabled = true),
        'plugin:autostart|disable': () => void (enabled = false),
      },
    });
    const events: Array<[string, unknown]> = [];
    const stop = onTrack((e, p) => events.push([e, p]));
    show('preferences');
    const row = await screen.findByTestId('pref-autostart');
    const sw = within(row).getByRole('switch');
    await waitFor(() => expect(fake.control.calls.some((c) => c.cmd === 'plugin:autostart|is_enabled')).toBe(true));
    expect(sw.getAttribute('aria-checked')).toBe('false');
    fireEvent.click(sw);
    await waitFor(() => expect(enabled).toBe(true));
    expect(sw.getAttribute('aria-checked')).toBe('true');
    fireEvent.click(sw);
    await waitFor(() => expect(enabled).toBe(false));
    stop();
    expect(events.filter(([e]) => e === 'autostart_toggled')).toEqual([
      ['autostart_toggled', { enabled: true, surface: 'settings' }],
      ['autostart_toggled', { enabled: false, surface: 'settings' }],
    ]);
  });

  it('a muted meeting app turned back on leaves the list and is unmuted in the program', async () => {
    const fake = fakeDesktop({
      commands: {
        get_meeting_detection_enabled: true,
        get_muted_meeting_sources: [
          { key: 'zoom', label: 'Zoom' },
          { key: 'teams', label: 'Teams' },
        ],
        unmute_meeting_source: null,
      },
    });
    show('preferences');
    const summaryText = () => plain(document.querySelector('summary')?.textContent);
    await waitFor(() => expect(summaryText()).toBe(plain(`${S.preferences.muted} (2)`)));
    fireEvent.click(document.querySelector('summary') as HTMLElement);
    const zoomRow = screen.getByText('Zoom').closest('.vt-set-row') as HTMLElement;
    fireEvent.click(within(zoomRow).getByText(S.preferences.unmute));
    expect(screen.queryByText('Zoom')).toBeNull();
    expect(summaryText()).toBe(plain(`${S.preferences.muted} (1)`));
    await waitFor(() => expect(fake.control.calls.filter((c) => c.cmd === 'unmute_meeting_source').map((c) => c.args)).toEqual([{ key: 'zoom' }]));
  });

  it.each([
    ['granted', true, [S.permissions.granted, S.permissions.granted], S.permissions.readyTitle],
    ['denied', false, [S.permissions.openSettings, S.permissions.allow], S.permissions.needTitle],
    ['notDetermined', true, [S.permissions.allow, S.permissions.granted], S.permissions.needTitle],
  ])('lists microphone and notifications only, microphone %s', async (mic, notify, actions, banner) => {
    fakeDesktop({ commands: { check_permissions: { microphone: mic, screen: 'denied', accessibility: 'denied' }, 'plugin:notification|is_permission_granted': notify } });
    show('permissions');
    const rows = await screen.findAllByTestId(/^permission-/);
    expect(rows.map((r) => r.getAttribute('data-testid'))).toEqual(['permission-microphone', 'permission-notifications']);
    expect(rows.map((r) => within(r).getAllByText(/.+/, { selector: 'button, span.vt-set-row-body' }).at(-1)?.textContent)).toEqual(actions);
    expect(screen.getByTestId('permissions-banner').textContent).toContain(banner);
  });
});
