import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CountProgress } from '@/features/recording/components/CountProgress';
import { EmptyState } from '@/ui/EmptyState';
import { SegmentedControl } from '@/ui/SegmentedControl';

afterEach(() => cleanup());

describe('count progress', () => {
  it.each([
    [3, 5, 5, 3],
    [7, 5, 5, 5],
    [-2, 10, 10, 0],
  ])('value %i of %i draws %i marks, %i of them done', (value, max, marks, done) => {
    const { container } = render(<CountProgress value={value} max={max} />);
    expect(container.querySelectorAll('.vt-count-mark')).toHaveLength(marks);
    expect(container.querySelectorAll('.vt-count-mark[data-done]')).toHaveLength(done);
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe(String(done));
  });

  it('gives done steps their tooltip and check, open steps neither', () => {
    const { container } = render(<CountProgress value={2} max={4} stepLabel={(i) => `Session ${i + 1}`} />);
    const marks = Array.from(container.querySelectorAll('.vt-count-mark'));
    expect(marks.map((m) => m.getAttribute('title'))).toEqual(['Session 1', 'Session 2', null, null]);
    expect(marks.map((m) => m.querySelector('svg') !== null)).toEqual([true, true, false, false]);
  });

  it('draws a bar beyond ten steps, with the label', () => {
    const { container } = render(<CountProgress value={3} max={12} label="3 of 12" />);
    expect(container.querySelector('.vt-count-mark')).toBeNull();
    expect((container.querySelector('.vt-count-bar-fill') as HTMLElement).style.width).toBe('25%');
    expect(screen.getByText('3 of 12')).toBeTruthy();
  });
});

describe('segmented control', () => {
  const options = [
    { value: 'day', label: 'Day', tooltip: 'One day' },
    { value: 'week', label: 'Week' },
    { value: 'month', label: 'Month' },
  ] as const;

  function Host({ onChange }: { onChange: (v: string) => void }) {
    const [value, setValue] = useState<string>('week');
    return (
      <SegmentedControl
        value={value}
        options={options.map((o) => ({ ...o }))}
        onChange={(v) => {
          onChange(v);
          setValue(v);
        }}
      />
    );
  }

  it('marks the chosen option and reports a click on another, not on itself', () => {
    const onChange = vi.fn();
    render(<Host onChange={onChange} />);
    expect(screen.getByRole('tab', { selected: true }).textContent).toBe('Week');
    expect(screen.getByRole('tab', { name: 'Day' }).getAttribute('title')).toBe('One day');
    fireEvent.click(screen.getByRole('tab', { name: 'Week' }));
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('tab', { name: 'Month' }));
    expect(onChange).toHaveBeenCalledWith('month');
    expect(screen.getByRole('tab', { selected: true }).textContent).toBe('Month');
  });

  it('moves the choice with arrows (wrapping), Home and End, and keeps one tab stop', () => {
    const onChange = vi.fn();
    render(<Host onChange={onChange} />);
    const list = screen.getByRole('tablist');
    fireEvent.keyDown(list, { key: 'ArrowRight' });
    fireEvent.keyDown(list, { key: 'ArrowRight' });
    fireEvent.keyDown(list, { key: 'ArrowLeft' });
    fireEvent.keyDown(list, { key: 'End' });
    fireEvent.keyDown(list, { key: 'Home' });
    expect(onChange.mock.calls.map((c) => c[0])).toEqual(['month', 'day', 'month', 'day']);
    expect(document.activeElement?.textContent).toBe('Day');
    expect(screen.getAllByRole('tab').map((t) => t.tabIndex)).toEqual([0, -1, -1]);
  });
});

describe('empty-state card', () => {
  it('shows its parts and the chosen look', () => {
    const { container } = render(
      <EmptyState icon={<span>★</span>} title={'No sessions\nyet'} description="Record one" action={<button>Record</button>} layout="inline" dropzone progress={<span>1 of 3</span>} />,
    );
    const section = container.querySelector('section') as HTMLElement;
    expect(section.dataset.layout).toBe('inline');
    expect(section.dataset.dropzone).toBe('true');
    expect(screen.getByRole('heading').textContent).toBe('No sessions\nyet');
    expect(screen.getByText('Record one')).toBeTruthy();
    expect(screen.getByText('1 of 3')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Record' })).toBeTruthy();
  });

  it('leaves out what it is not given', () => {
    const { container } = render(<EmptyState title="Nothing" />);
    expect(container.querySelector('.vt-empty-icon, .vt-empty-description, .vt-empty-action')).toBeNull();
    expect((container.querySelector('section') as HTMLElement).dataset.layout).toBe('stack');
    expect((container.querySelector('section') as HTMLElement).dataset.dropzone).toBeUndefined();
  });
});
