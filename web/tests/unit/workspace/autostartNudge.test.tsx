// The autostart nudge: shown only when calls are detected and the program does not start at login.
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { AUTOSTART_NUDGE_KEY, AutostartNudge, type AutostartNudgeDeps } from '@/features/workspace/components/AutostartNudge';
import { getStrings } from '@/i18n';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

const t = getStrings('en').main.autostartNudge;

function deps(over: Partial<AutostartNudgeDeps> = {}) {
  const events: Array<[string, unknown]> = [];
  const logs: string[] = [];
  let enabled = 0;
  const d: AutostartNudgeDeps = {
    meetingDetectionOn: async () => true,
    autostartOn: async () => false,
    enableAutostart: async () => {
      enabled += 1;
    },
    track: (e, p) => events.push([e, p]),
    log: (l) => logs.push(l),
    ...over,
  };
  return { d, events, logs, enabled: () => enabled };
}

async function mount(allowed: boolean, d: AutostartNudgeDeps) {
  await act(async () => {
    render(<AutostartNudge strings={getStrings('en')} allowed={allowed} deps={d} />);
  });
}

describe('autostart nudge', () => {
  it.each<[string, boolean, Partial<AutostartNudgeDeps>, string | null]>([
    ['detection on, no autostart', true, {}, null],
    ['outside the program or with the assistant on', false, {}, null],
    ['detection off', true, { meetingDetectionOn: async () => false }, null],
    ['already starts at login', true, { autostartOn: async () => true }, null],
    ['dismissed before', true, {}, '1'],
  ])('%s', async (name, allowed, over, stored) => {
    if (stored) localStorage.setItem(AUTOSTART_NUDGE_KEY, stored);
    await mount(allowed, deps(over).d);
    const shown = name === 'detection on, no autostart';
    expect(screen.queryByTestId('autostart-nudge') !== null).toBe(shown);
    if (shown) expect(screen.getByRole('button', { name: t.enable })).toBeTruthy();
  });

  it('"Start at login" enables autostart, reports it and is not shown again', async () => {
    const x = deps();
    await mount(true, x.d);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: t.enable }));
    });
    expect(x.enabled()).toBe(1);
    expect(x.events).toEqual([['autostart_toggled', { enabled: true, surface: 'nudge' }]]);
    expect(localStorage.getItem(AUTOSTART_NUDGE_KEY)).toBe('1');
    expect(screen.queryByTestId('autostart-nudge')).toBeNull();
  });

  it('"Dismiss" reports and stores the dismissal without enabling', async () => {
    const x = deps();
    await mount(true, x.d);
    fireEvent.click(screen.getByRole('button', { name: t.dismiss }));
    expect(x.enabled()).toBe(0);
    expect(x.events).toEqual([['autostart_nudge_dismissed', undefined]]);
    expect(localStorage.getItem(AUTOSTART_NUDGE_KEY)).toBe('1');
  });

  it('a failed enable keeps the card and says why in the log', async () => {
    const x = deps({
      enableAutostart: async () => {
        throw new Error('autostart_write_failed');
      },
    });
    await mount(true, x.d);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: t.enable }));
    });
    expect(screen.getByTestId('autostart-nudge')).toBeTruthy();
    expect(localStorage.getItem(AUTOSTART_NUDGE_KEY)).toBeNull();
    expect(x.events).toEqual([]);
    expect(x.logs).toEqual(['autostart_enable_failed autostart_write_failed']);
  });
});
