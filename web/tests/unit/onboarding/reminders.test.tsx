// The reminders step: start at login goes on by itself (once), notifications are asked for, Continue completes.
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { OnboardingWizard } from '@/features/onboarding';
import { NUDGE_DISMISSED_KEY, enterReminders } from '@/features/onboarding/lib/reminders';
import { writeDraft, EMPTY_DRAFT } from '@/features/onboarding/lib/draft';
import { getStrings } from '@/i18n';
import { fakeDesktop, noDesktop } from '../helpers';

afterEach(() => {
  cleanup();
  noDesktop();
  localStorage.clear();
});

describe('entering the reminders step', () => {
  it.each<[string, boolean, boolean, 'on' | 'failed', number]>([
    ['off: turned on', false, false, 'on', 1],
    ['already on: left alone', true, false, 'on', 0],
    ['enabling fails: said so', false, true, 'failed', 1],
  ])('%s', async (_, on, fails, want, enables) => {
    let enabled = 0;
    const logs: string[] = [];
    const r = await enterReminders({
      autostartOn: async () => on,
      enableAutostart: async () => {
        enabled += 1;
        if (fails) throw new Error('autostart_write_failed');
      },
      log: (l) => logs.push(l),
    });
    expect(r).toBe(want);
    expect(enabled).toBe(enables);
    expect(localStorage.getItem(NUDGE_DISMISSED_KEY)).toBe('1');
    expect(logs).toEqual(fails ? ['onboarding_autostart_failed autostart_write_failed'] : []);
  });
});

function emptyClient(): SupabaseClient {
  const q = { select: () => q, order: async () => ({ data: [], error: null }) };
  return { from: () => q } as unknown as SupabaseClient;
}

describe('the wizard at the reminders step', () => {
  it('shows start at login on, asks for notifications and completes on Continue', async () => {
    let enables = 0;
    fakeDesktop({
      commands: {
        'plugin:autostart|is_enabled': false,
        'plugin:autostart|enable': () => {
          enables += 1;
          return null;
        },
        'plugin:notification|permission_state': 'prompt',
        'plugin:notification|request_permission': 'granted',
        check_permissions: { microphone: 'granted' },
      },
    });
    writeDraft('u1', { ...EMPTY_DRAFT, displayName: 'Ada' }, 4);
    let completed = 0;
    const t = getStrings('en').onboarding.wizard;
    await act(async () => {
      render(
        <OnboardingWizard
          strings={getStrings('en')}
          locale="en"
          client={emptyClient()}
          user={{ id: 'u1', email: 'ada@x.org', name: null }}
          desktop
          profileExists
          onCompleted={() => (completed += 1)}
          onSignOut={() => undefined}
        />,
      );
    });
    expect(screen.getByTestId('onboarding').dataset.step).toBe('4');
    const letters = (x: string | null | undefined) => (x ?? '').replace(/[^\p{L}]/gu, '');
    expect(letters(screen.getByRole('heading', { level: 1 }).textContent)).toBe(letters(t.remindersTitle));
    expect((await screen.findByTestId('reminder-autostart')).dataset.state).toBe('on');
    expect(enables).toBe(1);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: t.allow }));
    });
    expect(screen.queryByRole('button', { name: t.allow })).toBeNull();
    fireEvent.click(screen.getByTestId('onboarding-continue'));
    expect(completed).toBe(1);
  });
});
