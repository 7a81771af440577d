import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { clientFeedback as en } from '@/i18n/locales/en/clientFeedback';
import { COPIED_MS, FeedbackLinkDialog, type FeedbackLinkDialogProps } from '@/features/assistant/feedback/FeedbackLinkDialog';
import type { FeedbackLink, FeedbackLinkResult } from '@/features/assistant/recap/feedbackLink';

const ON: FeedbackLink = { token: 'a'.repeat(22), active: true, url: 'https://vantor.test/f/aaaa' };
const OFF: FeedbackLink = { ...ON, active: false };

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function draw(replies: Partial<Record<'get' | 'rotate' | 'enable', FeedbackLinkResult[]>>, over: Partial<FeedbackLinkDialogProps> = {}) {
  const toasts: unknown[] = [];
  const tracked: unknown[] = [];
  const link = vi.fn(async (a: 'get' | 'rotate' | 'enable') => replies[a]!.shift()!);
  const copy = vi.fn(async () => true);
  const view = render(
    <FeedbackLinkDialog open onClose={() => undefined} strings={en} lastKnown={null} link={link} copy={copy} track={(e, p) => void tracked.push([e, p])} toast={(t) => void toasts.push(t)} {...over} />,
  );
  return { toasts, tracked, link, copy, view };
}

describe('feedback link dialog', () => {
  it('shows the message with the link without its scheme and copies it', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const h = draw({ get: [{ link: ON }] });
    expect(await screen.findByText(`${en.template}vantor.test/f/aaaa`)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Copy' }));
    await screen.findByRole('button', { name: 'Copied' });
    expect(h.copy).toHaveBeenCalledWith('text', `${en.template}{url}`);
    await act(async () => void vi.advanceTimersByTime(COPIED_MS));
    expect(screen.getByRole('button', { name: 'Copy' })).toBeTruthy();
    h.view.unmount();
  });

  it('leaves no "Copied" timer behind when closed while it shows', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const quiet = draw({ get: [{ link: ON }] });
    await screen.findByText(`${en.template}vantor.test/f/aaaa`);
    quiet.view.unmount();
    const baseline = vi.getTimerCount(); // what the dialog primitives leave for themselves
    vi.clearAllTimers();
    const h = draw({ get: [{ link: ON }] });
    await screen.findByText(`${en.template}vantor.test/f/aaaa`);
    fireEvent.click(screen.getByRole('button', { name: 'Link only' }));
    await screen.findByRole('button', { name: 'Copied' });
    h.view.unmount();
    expect(vi.getTimerCount()).toBe(baseline);
  });

  it('with the link off, both copy buttons are disabled and "Turn on" turns it on', async () => {
    const h = draw({ get: [{ link: OFF }], enable: [{ link: ON }] });
    await screen.findByText(en.disabledNote);
    expect((screen.getByRole('button', { name: 'Copy' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Link only' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Turn on' }));
    await vi.waitFor(() => expect(screen.queryByRole('button', { name: 'Turn on' })).toBeNull());
    expect(h.tracked).toEqual([['feedback_link_toggled', { active: true }]]);
  });

  it('changes the link after the confirmation and says so', async () => {
    const next = { ...ON, url: 'https://vantor.test/f/bbbb' };
    const h = draw({ get: [{ link: ON }], rotate: [{ error: 'request_failed' }, { link: next }] });
    await screen.findByText(`${en.template}vantor.test/f/aaaa`);
    fireEvent.click(screen.getByRole('button', { name: 'Change link' }));
    expect(await screen.findByText(en.rotateText)).toBeTruthy();
    const confirm = () => screen.getAllByRole('button', { name: 'Change link' }).at(-1)!;
    fireEvent.click(confirm());
    await vi.waitFor(() => expect(h.toasts).toEqual([{ key: 'client-feedback-modal', message: en.actionFailed, color: 'critical' }]));
    fireEvent.click(confirm());
    expect(await screen.findByText(`${en.template}vantor.test/f/bbbb`)).toBeTruthy();
    await vi.waitFor(() => expect(screen.queryByText(en.rotateText)).toBeNull());
    expect(h.tracked).toEqual([['feedback_link_rotated', {}]]);
    expect(h.toasts.at(-1)).toEqual({ key: 'client-feedback-modal', message: 'Link changed', color: 'neutral' });
  });

  it('offers a retry when the link could not be read, and reports a failed copy', async () => {
    const h = draw({ get: [{ error: 'request_failed' }, { link: ON }] }, { copy: vi.fn(async () => false) });
    expect(await screen.findByText(en.loadFailed)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await screen.findByText(`${en.template}vantor.test/f/aaaa`);
    fireEvent.click(screen.getByRole('button', { name: 'Link only' }));
    await vi.waitFor(() => expect(h.toasts).toEqual([{ key: 'client-feedback-modal', message: "Couldn't copy", color: 'critical' }]));
  });
});
