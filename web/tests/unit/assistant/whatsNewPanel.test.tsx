import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { LocalEntry, NoteItem } from '@/features/whatsNew';
import { WhatsNewPanel } from '@/features/assistant/news/WhatsNewPanel';

afterEach(cleanup);

const ENTRY: LocalEntry = {
  version: '1.2.0',
  date: '2026-06-15',
  summary: '',
  highlights: [],
  sections: [
    {
      emoji: '✨',
      title: 'Schedule',
      items: [
        { id: 'a', title: 'Weekly series', importance: 8, try: { kind: 'route', route: '/schedule' } },
        { id: 'b', title: 'Tiny fix', importance: 1 },
        { id: 'c', title: '<img src=x onerror=alert(1)> reminders', importance: 5 },
      ],
    },
  ],
};

function draw(entry: LocalEntry | null = ENTRY) {
  const onTry = vi.fn<(i: NoteItem) => void>();
  const onAsk = vi.fn<(q: string) => void>();
  render(<WhatsNewPanel entry={entry} strings={en.news} canTry={(i) => !!i.try} onTry={onTry} onAsk={onAsk} onClose={vi.fn()} />);
  return { onTry, onAsk };
}

describe("what's-new panel", () => {
  it('lists the important items, most important first, with Try it only where an item can run', () => {
    const { onTry } = draw();
    const dialog = screen.getByRole('dialog', { name: 'What’s new · Vantor 1.2.0' });
    const rows = within(dialog).getAllByRole('listitem');
    expect(rows.map((r) => r.querySelector('.vx-news-title')?.textContent)).toEqual(['Weekly series', '<img src=x onerror=alert(1)> reminders']);
    expect(dialog.querySelector('img')).toBeNull();
    const tries = within(dialog).getAllByRole('button', { name: 'Try it' });
    expect(tries).toHaveLength(1);
    fireEvent.click(tries[0]);
    expect(onTry).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }));
  });

  it('answers a question from the notes, or says there is nothing, and hands it to the chat', () => {
    const { onAsk } = draw();
    const input = screen.getByRole('textbox', { name: 'Ask about this update' });
    fireEvent.change(input, { target: { value: 'weekly sessions?' } });
    fireEvent.submit(input);
    expect(screen.getByRole('heading', { name: 'About this in Vantor 1.2.0' })).toBeTruthy();
    expect(screen.getAllByRole('listitem').map((r) => r.querySelector('.vx-news-title')?.textContent)).toEqual(['Weekly series']);
    fireEvent.change(input, { target: { value: 'invoices' } });
    fireEvent.submit(input);
    expect(screen.getByRole('heading', { name: 'Nothing about this in Vantor 1.2.0.' })).toBeTruthy();
    expect(screen.queryAllByRole('listitem')).toHaveLength(0);
    fireEvent.click(screen.getByRole('button', { name: 'Ask in the chat' }));
    expect(onAsk).toHaveBeenCalledWith('invoices');
  });

  it('shows nothing without an entry', () => {
    draw(null);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
