import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { SchedulePage, type SchedulePageProps } from '@/features/schedule';
import { registerToastHost, type Toast } from '@/lib/toast';

const S = getStrings('en').schedule;
const toasts: Toast[] = [];
let unregister: () => void;

function pageProps(over: Partial<SchedulePageProps> = {}): SchedulePageProps {
  let hidden = false;
  const props: SchedulePageProps = {
    strings: getStrings('en'),
    locale: 'en',
    client: null,
    userId: null,
    clients: [
      { id: 'c1', name: 'Anna Karenina', avatarUrl: null },
      { id: 'c2', name: 'Lev Tolstoy', avatarUrl: null },
    ],
    archivedClientIds: [],
    sessions: [],
    privacy: hidden,
    setPrivacy: (h) => {
      hidden = h;
    },
    bookingSiteUrl: 'https://book.test',
    backendUrl: 'https://api.test',
    accountEmail: 'me@x.test',
    ...over,
  };
  return props;
}

function page(over: Partial<SchedulePageProps> = {}) {
  return render(<SchedulePage {...pageProps(over)} />);
}

beforeEach(() => {
  // A Wednesday morning, before the 10:00 the editor proposes.
  vi.useFakeTimers({ now: new Date(2026, 2, 4, 8, 0), toFake: ['Date'] });
  localStorage.clear();
  toasts.length = 0;
  unregister = registerToastHost({ show: (t) => void toasts.push(t), hide: () => undefined });
});
afterEach(() => {
  unregister();
  cleanup();
  vi.useRealTimers();
});

describe('schedule page', () => {
  it('starts in the agenda, switches views by keys and ignores them in text fields', async () => {
    page();
    expect(await screen.findByTestId('agenda-view')).toBeTruthy();
    fireEvent.keyDown(window, { key: 'm', code: 'KeyM' });
    expect(screen.getByTestId('month-view')).toBeTruthy();
    fireEvent.keyDown(window, { key: 'ц', code: 'KeyW' });
    expect(screen.getByTestId('week-view')).toBeTruthy();
    const input = document.createElement('input');
    document.body.appendChild(input);
    fireEvent.keyDown(input, { key: 'a', code: 'KeyA' });
    expect(screen.getByTestId('week-view')).toBeTruthy();
    input.remove();
  });

  it('creates an appointment from the editor and shows it in every view', async () => {
    page();
    fireEvent.click(await screen.findByTestId('new-appointment'));
    const dialog = await screen.findByTestId('appointment-editor');
    fireEvent.click(within(dialog).getByTestId('editor-submit'));
    expect(screen.queryByTestId('appointment-editor')).toBeNull();
    expect((await screen.findAllByText('Anna Karenina')).length).toBeGreaterThan(0);
    fireEvent.keyDown(window, { key: 'w' });
    expect(screen.getAllByTestId('week-item').length).toBe(1);
    fireEvent.keyDown(window, { key: 'm' });
    expect(screen.getAllByTestId('month-chip').length).toBe(1);
  });

  it('opens its settings for each new request of the host, and not without one', async () => {
    const { rerender } = page({ openSettings: 0 });
    expect(await screen.findByTestId('agenda-view')).toBeTruthy();
    expect(screen.queryByTestId('settings-dialog')).toBeNull();
    const again = (n: number) => rerender(<SchedulePage {...pageProps({ openSettings: n })} />);
    again(1);
    expect(await screen.findByTestId('settings-dialog')).toBeTruthy();
    fireEvent.click(within(screen.getByTestId('settings-dialog')).getByRole('button', { name: S.cancel }));
    await waitFor(() => expect(screen.queryByTestId('settings-dialog')).toBeNull());
    // The same count again is the same request: nothing reopens.
    again(1);
    expect(screen.queryByTestId('settings-dialog')).toBeNull();
    again(2);
    expect(await screen.findByTestId('settings-dialog')).toBeTruthy();
  });

  it('hidden names show initials', async () => {
    page({ privacy: true });
    fireEvent.click(await screen.findByTestId('new-appointment'));
    fireEvent.click(within(await screen.findByTestId('appointment-editor')).getByTestId('editor-submit'));
    expect(await screen.findByText('A. K.')).toBeTruthy();
    expect(screen.queryByText('Anna Karenina')).toBeNull();
  });

  it('cancelling shows an undo toast for six seconds that brings the item back', async () => {
    page();
    fireEvent.click(await screen.findByTestId('new-appointment'));
    fireEvent.click(within(await screen.findByTestId('appointment-editor')).getByTestId('editor-submit'));
    const row = await screen.findByTestId('agenda-row');
    fireEvent.pointerDown(within(row).getByRole('button', { name: S.actionsAria }), { button: 0, ctrlKey: false });
    fireEvent.keyDown(within(row).getByRole('button', { name: S.actionsAria }), { key: 'Enter' });
    fireEvent.click(await screen.findByRole('menuitem', { name: S.cancelAppointment }));
    expect(screen.queryByTestId('agenda-row')).toBeNull();
    const toast = toasts.at(-1)!;
    expect(toast.message).toBe('“Anna Karenina” cancelled');
    expect(toast.durationMs).toBe(6000);
    act(() => toast.actions![0].onClick());
    expect(await screen.findByTestId('agenda-row')).toBeTruthy();
  });
});

describe('wheel', () => {
  it('a horizontal gesture steps the agenda a day, then rests half a second', async () => {
    vi.useFakeTimers({ now: new Date(2026, 2, 4, 8, 0), toFake: ['Date', 'performance'] });
    page();
    const title = () => screen.getByTestId('period-title').textContent;
    const start = title();
    const root = screen.getByTestId('schedule-page');
    const wheel = (dx: number) => fireEvent(root, new WheelEvent('wheel', { deltaX: dx, deltaY: 0, bubbles: true }));
    act(() => wheel(50));
    expect(title()).toBe(start);
    act(() => wheel(50));
    const next = title();
    expect(next).not.toBe(start);
    act(() => {
      wheel(100);
      wheel(100);
    });
    expect(title()).toBe(next);
    act(() => vi.advanceTimersByTime(501));
    act(() => {
      wheel(-100);
    });
    expect(title()).toBe(start);
  });
});

describe('switched-off schedule', () => {
  it('shows a sample week with the newest clients’ initials and one pending item, and turns on', async () => {
    const { ScheduleSwitchedOff } = await import('@/features/schedule/components/ScheduleSwitchedOff');
    const T = getStrings('en').sectionToggles.schedule;
    const on = vi.fn();
    render(<ScheduleSwitchedOff strings={getStrings('en')} locale="en" clientNames={['Anna Karenina', 'Lev Tolstoy']} dark={false} busy={false} onTurnOn={on} />);
    expect(screen.getAllByText('A. K.').length).toBe(2);
    expect(screen.getAllByText('L. T.').length).toBe(2);
    expect(screen.getByText(T.sample3)).toBeTruthy();
    expect(document.body.textContent).toContain(T.callout);
    fireEvent.click(screen.getByTestId('schedule-turn-on'));
    expect(on).toHaveBeenCalledTimes(1);
  });
});
