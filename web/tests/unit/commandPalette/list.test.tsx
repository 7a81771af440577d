// The palette as a user drives it: ranking, number shortcuts, scopes, the create entry, remote answers.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { CommandList, type PaletteGroup } from '@/features/commandPalette';

afterEach(() => {
  cleanup();
  localStorage.clear();
  vi.useRealTimers();
});

function renderList(groups: PaletteGroup[], extra: Partial<Parameters<typeof CommandList>[0]> = {}) {
  const onOpenChange = vi.fn();
  render(
    <CommandList open onOpenChange={onOpenChange} groups={groups} title="Search" placeholder="Search" emptyText="No results" {...extra} />,
  );
  const input = screen.getByRole('combobox', { name: 'Search' });
  return { input, onOpenChange };
}

const options = () => screen.getAllByRole('option').map((o) => o.textContent);

describe('command list', () => {
  it('chooses the ninth row with Ctrl+9, stores it first among at most 8 recents and closes', () => {
    const picked = vi.fn();
    const items = Array.from({ length: 12 }, (_, i) => ({ id: `c${i}`, label: `Client ${i}`, onSelect: () => picked(i) }));
    localStorage.setItem('recent', JSON.stringify(['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h']));
    const { input, onOpenChange } = renderList([{ heading: 'Clients', items }], { persistKey: 'recent' });
    fireEvent.keyDown(input, { key: '9', ctrlKey: true });
    expect(picked).toHaveBeenCalledWith(8);
    expect(onOpenChange).toHaveBeenCalledWith(false);
    const stored = JSON.parse(localStorage.getItem('recent') ?? '[]');
    expect(stored[0]).toBe('c8');
    expect(stored).toHaveLength(8);
  });

  it('ranks as the user types and wires the combobox to the highlighted option', () => {
    const { input } = renderList([{ items: [{ id: 'x', label: 'Maria Koss' }, { id: 'y', label: 'Kostya' }] }]);
    fireEvent.change(input, { target: { value: 'kos' } });
    expect(options()).toEqual(['Kostya', 'Maria Koss']);
    expect(screen.getByRole('listbox').id).toBe('vantor-cmd-listbox');
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(input.getAttribute('aria-activedescendant')).toBe('vantor-cmd-opt-1');
    expect(screen.getAllByRole('option')[1].getAttribute('aria-selected')).toBe('true');
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(input.getAttribute('aria-activedescendant')).toBe('vantor-cmd-opt-1');
  });

  it('opens a scope with the arrow, leaves it with Backspace on an empty field and Escape', () => {
    const start = vi.fn();
    const { input, onOpenChange } = renderList([
      { items: [{ id: 'start', label: 'Start session', scopeHeading: 'Choose a client…', actions: [{ id: 'a', label: 'Anna', onSelect: start }] }] },
    ]);
    fireEvent.keyDown(input, { key: 'ArrowRight' });
    expect(options()).toEqual(['Anna']);
    fireEvent.keyDown(input, { key: 'Backspace' });
    expect(options()).toEqual(['Start session']);
    fireEvent.keyDown(input, { key: 'Enter' }); // no onSelect: opens the scope
    expect(options()).toEqual(['Anna']);
    fireEvent.keyDown(input, { key: 'Escape' });
    expect(options()).toEqual(['Start session']);
    expect(onOpenChange).not.toHaveBeenCalled();
    fireEvent.keyDown(input, { key: 'Enter' });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(start).toHaveBeenCalledTimes(1);
  });

  it('runs the create action with the trimmed query when nothing matches', () => {
    const create = vi.fn();
    const { input } = renderList([{ items: [{ id: 'a', label: 'Anna' }] }], {
      create: { label: (q) => `Add client “${q}”`, onSelect: create },
    });
    fireEvent.change(input, { target: { value: '  Zoe Park ' } });
    expect(options()).toEqual(['Add client “Zoe Park”']);
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(create).toHaveBeenCalledWith('Zoe Park');
  });

  it('keeps only the newest remote answer', async () => {
    vi.useFakeTimers();
    const answers: Record<string, (g: PaletteGroup[]) => void> = {};
    const remoteSearch = (q: string) => new Promise<PaletteGroup[]>((resolve) => (answers[q] = resolve));
    const { input } = renderList([], { remoteSearch, loadingText: 'Searching…' });
    fireEvent.change(input, { target: { value: 'ol' } });
    await act(async () => vi.advanceTimersByTime(250));
    fireEvent.change(input, { target: { value: 'old' } });
    await act(async () => vi.advanceTimersByTime(250));
    expect(screen.getByText('Searching…')).toBeTruthy();
    await act(async () => answers.ol([{ heading: 'Transcripts', items: [{ id: 'stale', label: 'stale' }] }]));
    expect(screen.queryAllByRole('option')).toHaveLength(0);
    await act(async () => answers.old([{ heading: 'Transcripts', items: [{ id: 'new', label: 'old fresh' }] }]));
    expect(options()).toEqual(['old fresh']);
  });

  it('renders labels as text with the match in bold', () => {
    const { input } = renderList([{ items: [{ id: 'h', label: '<img src=x onerror=alert(1)> Anna' }] }]);
    fireEvent.change(input, { target: { value: 'anna' } });
    const row = screen.getByRole('option');
    expect(row.querySelector('img')).toBeNull();
    expect(row.querySelector('b')?.textContent).toBe('Anna');
  });
});
