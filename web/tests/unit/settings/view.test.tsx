// The settings view on the fake cloud: the frame's sections, the account section and a failed write.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { failNext, noDesktop, signedInClient } from '../helpers';
import { getStrings } from '@/i18n';
import { toastHistory } from '@/lib/toast';
import { AccountPrefetch, SHOW_ABOUT_EVENT, SettingsView, deleteAccount, type SettingsViewProps } from '@/features/settings';
import type { SectionContext } from '@/features/settings';
import { viewProps } from './viewProps';
import { resetFlags } from '@/analytics/flags';
import { flagsFromCache } from '../activeSession/pageWorld';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let client: SupabaseClient;
let userId: string;
const strings = getStrings('en');
const S = strings.settingsPage;
const CONTEXT: SectionContext = { siteAvailable: false, telegram: false, referral: false, scheduleFlag: true, scheduleEnabled: false, siteEnabled: true, desktop: false };

function show(over: Partial<SettingsViewProps> = {}) {
  return render(<SettingsView {...viewProps(client, { userId, context: CONTEXT, onDeleteAccount: () => deleteAccount(client), ...over })} />);
}

beforeAll(async () => {
  noDesktop();
  cloud = await startFakeCloud();
  ({ client, userId } = await signedInClient(cloud, { auth: { storageKey: 'settings-view' } }));
});
afterAll(async () => cloud.close());
afterEach(cleanup);

describe('settings frame', () => {
  it('opens the account for a permissions request in a browser and lists only the sections shown', async () => {
    show({ section: 'permissions' });
    expect(screen.getByTestId('settings').getAttribute('data-section')).toBe('account');
    const nav = screen.getByRole('navigation');
    const ids = [...nav.querySelectorAll('[data-testid^="settings-nav-"]')].map((b) => b.getAttribute('data-testid')!.slice('settings-nav-'.length));
    expect(ids).toEqual(['account', 'schedule', 'integrations', 'archivedClients', 'preferences', 'dataPrivacy', 'helpCenter']);
    expect(within(screen.getByTestId('settings-nav-schedule')).getByText(S.sectionOff)).toBeTruthy();
    expect(within(screen.getByTestId('settings-nav-account')).queryByText(S.sectionOff)).toBeNull();
    expect(await screen.findByTestId('settings-account')).toBeTruthy();
  });

  it('raises the about event and asks before signing out everywhere', async () => {
    const outs: boolean[] = [];
    let abouts = 0;
    const onAbout = () => (abouts += 1);
    window.addEventListener(SHOW_ABOUT_EVENT, onAbout);
    show({ section: 'dataPrivacy', onSignOut: async ({ everywhere }) => void outs.push(everywhere) });
    fireEvent.click(within(screen.getByRole('navigation')).getByText(S.about));
    window.removeEventListener(SHOW_ABOUT_EVENT, onAbout);
    expect(abouts).toBe(1);
    fireEvent.click(screen.getByTestId('settings-log-out'));
    const dialog = await screen.findByTestId('sign-out-dialog');
    fireEvent.click(within(dialog).getByRole('checkbox'));
    fireEvent.click(within(dialog).getByRole('button', { name: S.signOut.confirm }));
    await waitFor(() => expect(outs).toEqual([true]));
  });
});

describe('account section', () => {
  it('shows the seeded profile and keeps the last approach selected', async () => {
    show();
    await screen.findByTestId('settings-account');
    expect((screen.getByTestId('settings-name') as HTMLInputElement).value).toBe('Demo Therapist');
    expect(within(screen.getByTestId('settings-email')).getByText('demo@vantor.test')).toBeTruthy();
    const cbt = within(screen.getByTestId('settings-approaches')).getByText('CBT');
    expect(cbt.getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(cbt);
    expect(cbt.getAttribute('aria-pressed')).toBe('true');
    const { data } = await client.from('user_methodologies').select('methodology_id').eq('user_id', userId);
    expect(data).toEqual([{ methodology_id: 'method-cbt' }]);
  });

  it('data read ahead shows at once, a refresh never overwrites typing, and saved changes are kept for next time', async () => {
    const ahead = new AccountPrefetch();
    await ahead.fill(client, userId);
    const first = show({ prefetch: ahead });
    // No skeleton: the fields come from the data read ahead.
    expect(screen.queryByTestId('settings-account-loading')).toBeNull();
    const name = screen.getByTestId('settings-name') as HTMLInputElement;
    expect(name.value).toBe('Demo Therapist');
    fireEvent.change(name, { target: { value: 'Typed Meanwhile' } });
    await new Promise((r) => setTimeout(r, 300));
    expect((screen.getByTestId('settings-name') as HTMLInputElement).value).toBe('Typed Meanwhile');
    first.unmount();
    // Data of another user is never shown.
    expect(ahead.get('someone-else')).toBeNull();
    ahead.store(userId, { ...ahead.get(userId)!, profile: { ...ahead.get(userId)!.profile, display_name: 'Kept Name' } });
    show({ prefetch: ahead });
    expect((screen.getByTestId('settings-name') as HTMLInputElement).value).toBe('Kept Name');
  });

  it.each([
    ['DEMO@Vantor.test', S.security.same],
    ['demo@vantor', S.security.invalid],
    ['two words@x.io', S.security.invalid],
  ])('refuses %j as the new e-mail', async (typed, message) => {
    show();
    fireEvent.click(await screen.findByText(S.security.changeEmail));
    const dialog = await screen.findByTestId('change-email-dialog');
    fireEvent.change(within(dialog).getByTestId('new-email'), { target: { value: typed } });
    fireEvent.keyDown(within(dialog).getByTestId('new-email'), { key: 'Enter' });
    const field = within(dialog).getByTestId('new-email');
    await waitFor(() => expect(field.getAttribute('aria-invalid')).toBe('true'));
    expect(document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent).toBe(message);
    expect(within(dialog).queryByText(S.security.sentTitle)).toBeNull();
  });

  it('keeps the delete dialog open with the reason when the service cannot delete', async () => {
    // The service answers as one without the function.
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ function: 'delete_account', status: 404, body: { code: 'NOT_FOUND', message: 'Function not found' } }), headers: { 'content-type': 'application/json' } });
    show();
    fireEvent.click(await screen.findByText(S.deleteAccount.confirm, { selector: 'button' }));
    const dialog = await screen.findByTestId('delete-account-dialog');
    fireEvent.click(within(dialog).getByText(S.deleteAccount.confirm, { selector: 'button' }));
    expect(await within(dialog).findByRole('alert')).toHaveProperty('textContent', S.deleteAccount.unavailable);
    expect(screen.getByTestId('delete-account-dialog')).toBeTruthy();
  });
});

describe('preferences', () => {
  const pick = async (name: string) => {
    fireEvent.click(screen.getByTestId('pref-transcription'));
    fireEvent.click(await screen.findByRole('option', { name }));
  };

  it('writes the transcription language, and a failed write brings the previous one back and says so', async () => {
    show({ section: 'preferences' });
    const button = screen.getByTestId('pref-transcription');
    await waitFor(() => expect(button.textContent).toBe(S.preferences.multi));
    await pick('Deutsch');
    await waitFor(async () => {
      const { data } = await client.from('therapist_profiles').select('transcription_language').eq('id', userId).single();
      expect(data?.transcription_language).toBe('de');
    });
    expect(button.textContent).toBe('Deutsch');

    await failNext(cloud, { table: 'therapist_profiles', method: 'PATCH', times: 1 });
    await pick('Italiano');
    await waitFor(() => expect(toastHistory()[0]?.message).toBe(S.preferences.writeFailed));
    expect(button.textContent).toBe('Deutsch');
    const { data } = await client.from('therapist_profiles').select('transcription_language').eq('id', userId).single();
    expect(data?.transcription_language).toBe('de');
  });
});

describe('client feedback card', () => {
  afterEach(() => resetFlags());

  it('is absent without the client feedback flag', async () => {
    show({ section: 'preferences' });
    await screen.findByTestId('settings-general');
    expect(screen.queryByTestId('settings-feedback-link')).toBeNull();
  });

  it('opens the link dialog on the account\'s one link and copies it for no client', async () => {
    await flagsFromCache({ 'vantor-client-feedback': true });
    const copied: string[] = [];
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: async (t: string) => void copied.push(t) } });
    show({ section: 'preferences' });
    const card = await screen.findByTestId('settings-feedback-link');
    expect(card.querySelector('.vt-set-row-body')?.textContent).toBe(S.preferences.feedbackCard);
    fireEvent.click(within(card).getByRole('button', { name: S.preferences.feedbackGetLink }));
    const dialog = await screen.findByRole('dialog');
    const message = within(dialog).getByTestId('feedback-message');
    await waitFor(() => expect(message.textContent).toContain('vantor.app/f/'));
    const { data } = await client.rpc('client_feedback_link', { p_action: 'get' });
    const url = `https://vantor.app/f/${(data as { token: string }).token}`;
    expect(message.textContent).toBe(`${strings.clientFeedback.template}${url.replace('https://', '')}`);
    fireEvent.click(within(dialog).getByRole('button', { name: strings.clientFeedback.copyLinkOnly }));
    await within(dialog).findByRole('button', { name: strings.clientFeedback.copied });
    expect(copied).toEqual([url]);
    const invites = await client.from('client_feedback_invites').select('client_id');
    expect(invites.data).toEqual([]);
  });
});
