// The small windows' tooltip: nothing until the trigger is reached, then the same label as the kit's.
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { LazyTooltip } from '@/ui/LazyTooltip';

afterEach(cleanup);

describe('lazy tooltip', () => {
  it('a keyboard focus loads it, keeps the focus on the trigger and shows the label', async () => {
    let focused = 0;
    render(
      <LazyTooltip label="Open the app">
        <button type="button" data-testid="trigger" onFocus={() => (focused += 1)}>
          Open
        </button>
      </LazyTooltip>,
    );
    expect(screen.queryByRole('tooltip')).toBeNull();
    act(() => screen.getByTestId('trigger').focus());
    expect(focused).toBe(1);
    expect((await screen.findByRole('tooltip')).textContent).toBe('Open the app');
    await waitFor(() => expect(document.activeElement).toBe(screen.getByTestId('trigger')));
  });

  it('the pointer reaching the trigger loads it; the trigger keeps working', async () => {
    let clicks = 0;
    render(
      <LazyTooltip label="Open the app">
        <button type="button" data-testid="trigger" onClick={() => (clicks += 1)}>
          Open
        </button>
      </LazyTooltip>,
    );
    fireEvent.pointerEnter(screen.getByTestId('trigger'));
    await waitFor(() => expect(screen.getByTestId('trigger').getAttribute('data-state')).toBe('closed'));
    fireEvent.click(screen.getByTestId('trigger'));
    expect(clicks).toBe(1);
  });
});
