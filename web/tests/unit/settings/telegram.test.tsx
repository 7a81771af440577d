// The Telegram section: the settings rules, the wait for the link, and writes that fail.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import { toastHistory } from '@/lib/toast';
import { SettingsView } from '@/features/settings';
import { LINK_POLL_MS, LINK_WAIT_MS, TELEGRAM_DEFAULTS, agendaTimeChoices, applySetting, settingsFromRow, waitForLink } from '@/features/settings/lib/telegram';
import { BROWSER, viewProps } from './viewProps';

const T = getStrings('en').settingsPage.telegram;
const plain = (s: string | null | undefined) => (s ?? '').replace(/[\s\u2060]+/g, ' ');
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('telegram settings rules', () => {
  it.each([
    ['08:00:00', ['06:00', '06:30', '07:00', '07:30', '08:00', '08:30', '09:00', '09:30', '10:00', '10:30', '11:00']],
    ['07:45:00', ['06:00', '06:30', '07:00', '07:30', '07:45', '08:00', '08:30', '09:00', '09:30', '10:00', '10:30', '11:00']],
    ['05:15:00', ['05:15', '06:00', '06:30', '07:00', '07:30', '08:00', '08:30', '09:00', '09:30', '10:00', '10:30', '11:00']],
  ])('agenda times for a stored %s', (stored, want) => {
    expect(agendaTimeChoices(stored)).toEqual(want);
  });

  it('reads a missing row and odd members as the defaults', () => {
    expect(settingsFromRow(null)).toEqual(TELEGRAM_DEFAULTS);
    expect(settingsFromRow({ agenda_enabled: false, agenda_time: 'soon', prep_minutes: '30', recap_enabled: null })).toEqual({ ...TELEGRAM_DEFAULTS, agendaEnabled: false });
  });

  it.each([
    ['agenda', false, { agenda_enabled: false }],
    ['agenda_time', '09:30', { agenda_time: '09:30:00' }],
    ['prep', false, { prep_enabled: false }],
    ['prep_minutes', 30, { prep_minutes: 30 }],
    ['recap', false, { recap_enabled: false }],
  ] as const)('a change of %s writes only its own column', (key, value, columns) => {
    expect(applySetting(TELEGRAM_DEFAULTS, key, value).columns).toEqual(columns);
  });
});

describe('waiting for the link', () => {
  it('reads every 3 s, goes on after a failed read and stops at the link', async () => {
    vi.useFakeTimers();
    const read = vi.fn().mockResolvedValueOnce(null).mockRejectedValueOnce(new Error('offline')).mockResolvedValueOnce({ username: 'ann' });
    const done = vi.fn();
    waitForLink(read, done);
    await vi.advanceTimersByTimeAsync(LINK_POLL_MS * 3);
    expect(read).toHaveBeenCalledTimes(3);
    expect(done).toHaveBeenCalledWith({ username: 'ann' });
    await vi.advanceTimersByTimeAsync(LINK_POLL_MS * 5);
    expect(read).toHaveBeenCalledTimes(3);
  });

  it('gives up with null after 11 minutes, and a stop ends it early', async () => {
    vi.useFakeTimers();
    const read = vi.fn().mockResolvedValue(null);
    const done = vi.fn();
    waitForLink(read, done);
    await vi.advanceTimersByTimeAsync(LINK_WAIT_MS + LINK_POLL_MS);
    expect(done).toHaveBeenCalledWith(null);
    expect(read).toHaveBeenCalledTimes(LINK_WAIT_MS / LINK_POLL_MS);

    const read2 = vi.fn().mockResolvedValue(null);
    const done2 = vi.fn();
    const stop = waitForLink(read2, done2);
    await vi.advanceTimersByTimeAsync(LINK_POLL_MS);
    stop();
    await vi.advanceTimersByTimeAsync(LINK_POLL_MS * 10);
    expect(read2).toHaveBeenCalledTimes(1);
    expect(done2).not.toHaveBeenCalled();
  });
});

/** A client with one link row (or a failing read) and a settings row whose writes may fail. */
function stubClient(opts: { link: Record<string, unknown> | null; linkFails?: number; writeError?: unknown }) {
  let linkFails = opts.linkFails ?? 0;
  const writes: unknown[] = [];
  const query = (table: string) => {
    const q = {
      select: () => q,
      eq: () => q,
      async maybeSingle() {
        if (table === 'telegram_links') {
          if (linkFails > 0) {
            linkFails -= 1;
            return { data: null, error: { message: 'down' } };
          }
          return { data: opts.link, error: null };
        }
        return { data: { therapist_id: 'u1', agenda_enabled: true, agenda_time: '08:00:00', prep_enabled: true, prep_minutes: 15, recap_enabled: true }, error: null };
      },
      async upsert(row: unknown) {
        writes.push(row);
        return { error: opts.writeError ?? null };
      },
    };
    return q;
  };
  return { client: { from: query, rpc: async () => ({ data: 'code', error: null }) } as unknown as SupabaseClient, writes };
}

function show(client: SupabaseClient) {
  render(<SettingsView {...viewProps(client, { section: 'telegram', context: { ...BROWSER, telegram: true } })} />);
}

describe('telegram section', () => {
  it('a failed link read offers a retry that loads the section', async () => {
    const { client } = stubClient({ link: { therapist_id: 'u1', telegram_username: 'ann_p' }, linkFails: 1 });
    show(client);
    fireEvent.click(await screen.findByRole('button', { name: T.retry }));
    expect(plain((await screen.findByTestId('telegram-linked')).textContent)).toContain('@ann_p is connected');
  });

  it('a failed settings write shows the previous value again and says so', async () => {
    const { client, writes } = stubClient({ link: { therapist_id: 'u1', telegram_username: null }, writeError: { message: 'denied' } });
    show(client);
    const row = await screen.findByTestId('telegram-prep');
    expect(screen.getByTestId('telegram-linked').textContent).toContain(T.connected);
    const toggle = row.querySelector('[role="switch"]') as HTMLElement;
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    await act(async () => fireEvent.click(toggle));
    expect(writes).toEqual([{ therapist_id: 'u1', prep_enabled: false }]);
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    expect(screen.getByTestId('telegram-prep-minutes')).toBeTruthy();
    expect(toastHistory().some((t) => t.message === T.saveFailed)).toBe(true);
  });

  it('a successful write keeps the new value', async () => {
    const { client, writes } = stubClient({ link: { therapist_id: 'u1', telegram_username: 'ann' } });
    show(client);
    const select = (await screen.findByTestId('telegram-agenda-time')) as HTMLSelectElement;
    await act(async () => fireEvent.change(select, { target: { value: '07:30' } }));
    expect(writes).toEqual([{ therapist_id: 'u1', agenda_time: '07:30:00' }]);
    expect(select.value).toBe('07:30');
  });
});
