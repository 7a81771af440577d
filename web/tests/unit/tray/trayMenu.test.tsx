// The panel's settings menu loads on the first press and still reaches the program.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { fakeDesktop, noDesktop } from '../helpers';
import { TrayPanel } from '@/features/tray/components/TrayPanel';

afterEach(() => {
  cleanup();
  noDesktop();
});

describe('tray menu', () => {
  it('opens on the first press and Quit asks the program to quit', async () => {
    const fake = fakeDesktop({ label: 'tray' });
    render(<TrayPanel />);
    expect(screen.queryByTestId('tray-quit')).toBeNull();
    fireEvent.click(screen.getByTestId('tray-menu'));
    const quit = await screen.findByTestId('tray-quit');
    expect(screen.getByRole('menu')).toBeTruthy();
    fireEvent.click(quit);
    await waitFor(() => expect(fake.control.calls.some((c: { cmd: string }) => c.cmd === 'quit_app')).toBe(true));
    // Choosing closes the menu; its trigger stays to open it again.
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    expect(screen.getByTestId('tray-menu')).toBeTruthy();
  });

  it('ArrowDown on the trigger opens it too', async () => {
    fakeDesktop({ label: 'tray' });
    render(<TrayPanel />);
    fireEvent.keyDown(screen.getByTestId('tray-menu'), { key: 'ArrowDown' });
    expect(await screen.findByTestId('tray-quit')).toBeTruthy();
  });
});
