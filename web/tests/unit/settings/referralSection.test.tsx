// The partner program section: the summary shown, and the payout editor's checks before saving.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import { onTrack } from '@/analytics';
import { toastHistory } from '@/lib/toast';
import { SettingsView } from '@/features/settings';
import { BROWSER, viewProps } from './viewProps';

const strings = getStrings('en');
const R = strings.settingsPage.referral;
const plain = (s: string | null | undefined) => (s ?? '').replace(/[\s\u2060]+/g, ' ');
const SUMMARY = { link: 'https://vantor.test/r/ab12', signed_up: 4, paid: 2, payout_due_cents: 9950, payout_method: null, payouts: [] };

function stubClient(saveError: unknown = null) {
  const calls: Array<[string, unknown]> = [];
  const client = {
    async rpc(name: string, args?: unknown) {
      calls.push([name, args]);
      if (name === 'referral_summary') return { data: SUMMARY, error: null };
      if (name === 'referral_save_payout') return { data: null, error: saveError };
      return { data: null, error: { message: 'unknown' } };
    },
  } as unknown as SupabaseClient;
  return { client, calls };
}

function show(client: SupabaseClient) {
  render(<SettingsView {...viewProps(client, { section: 'referral', context: { ...BROWSER, referral: true } })} />);
}

async function openEditor(method: string, value: string, extra?: string) {
  fireEvent.click(await screen.findByTestId('payout-edit'));
  const editor = await screen.findByTestId('payout-editor');
  fireEvent.click(within(editor).getByRole('radio', { name: method }));
  fireEvent.change(within(editor).getByTestId('payout-value'), { target: { value } });
  if (extra !== undefined) fireEvent.change(within(editor).getByTestId('payout-extra'), { target: { value: extra } });
  fireEvent.click(within(editor).getByTestId('payout-save'));
  return editor;
}

afterEach(cleanup);

describe('partner program section', () => {
  it('shows the link without its scheme, the counts and the 50 cents left to the minimum', async () => {
    show(stubClient().client);
    expect(plain((await screen.findByTestId('referral-link')).textContent)).toContain('vantor.test/r/ab12');
    expect(plain(screen.getByTestId('referral-payouts').textContent)).toContain(plain(R.remaining('$0.50')));
    expect(plain(screen.getByTestId('referral-payouts').textContent)).toContain(plain(R.none));
  });

  it('refuses a bad IBAN before saving and saves a good one normalised, never reporting the value', async () => {
    const { client, calls } = stubClient();
    const events: unknown[] = [];
    const stop = onTrack((e, p) => events.push([e, p]));
    show(client);
    const editor = await openEditor(R.mSepa, 'DE89 3704', 'Ann Lee');
    expect(plain(within(editor).getByText(/./, { selector: '.vt-field-error' }).textContent)).toBe(plain(R.check));
    expect(calls.filter(([n]) => n === 'referral_save_payout')).toEqual([]);
    fireEvent.change(within(editor).getByTestId('payout-value'), { target: { value: 'de89 3704 0044 0532 0130 00' } });
    fireEvent.click(within(editor).getByTestId('payout-save'));
    await waitFor(() => expect(screen.queryByTestId('payout-editor')).toBeNull());
    stop();
    expect(calls.filter(([n]) => n === 'referral_save_payout')).toEqual([['referral_save_payout', { p_method: 'sepa', p_value: 'DE89370400440532013000', p_extra: 'Ann Lee' }]]);
    expect(JSON.stringify(events)).not.toMatch(/DE89|3704/);
    expect(JSON.stringify(toastHistory())).not.toMatch(/DE89|3704/);
  });

  it('a failed save keeps the editor open and says so', async () => {
    show(stubClient({ message: 'boom' }).client);
    await openEditor(R.mCard, '4111 1111 1111 1111');
    await waitFor(() => expect(toastHistory()[0]?.message).toBe(R.saveFailed));
    expect(screen.getByTestId('payout-editor')).toBeTruthy();
  });
});
