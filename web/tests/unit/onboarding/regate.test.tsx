// The re-gate covers the shell while the microphone is off, and steps aside on "Later" or once granted.
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { PermissionRegate } from '@/features/onboarding';
import { getStrings } from '@/i18n';
import { fakeDesktop, noDesktop } from '../helpers';

afterEach(() => {
  cleanup();
  noDesktop();
});

describe('permission re-gate', () => {
  it('shows the card while the microphone is denied, lets the shell through after focus once granted', async () => {
    let mic = 'denied';
    fakeDesktop({ commands: { check_permissions: () => ({ microphone: mic, screen: 'granted' }) } });
    render(
      <PermissionRegate strings={getStrings('en')}>
        <p>shell</p>
      </PermissionRegate>,
    );
    expect(await screen.findByTestId('permission-regate')).toBeTruthy();
    expect(screen.queryByText('shell')).toBeNull();
    mic = 'granted';
    await act(async () => {
      window.dispatchEvent(new Event('focus'));
    });
    expect(await screen.findByText('shell')).toBeTruthy();
  });

  it('"Later" defers it; outside the program nothing is checked', async () => {
    fakeDesktop({ commands: { check_permissions: { microphone: 'denied' } } });
    const { unmount } = render(
      <PermissionRegate strings={getStrings('en')}>
        <p>shell</p>
      </PermissionRegate>,
    );
    fireEvent.click(await screen.findByRole('button', { name: getStrings('en').main.permissionRegate.later }));
    expect(await screen.findByText('shell')).toBeTruthy();
    unmount();
    noDesktop();
    render(
      <PermissionRegate strings={getStrings('en')}>
        <p>web shell</p>
      </PermissionRegate>,
    );
    expect(screen.getByText('web shell')).toBeTruthy();
  });
});
