// Dictation into points by holding Space, against a scripted speech capture.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useRef, useState } from 'react';
import { PointsList, type NotePoint } from '@/features/recordingView';
import type { SpeechCapture } from '@/features/recording';

const TEXTS = {
  title: 'Points',
  placeholder: 'Write',
  add: 'Add',
  remove: 'Delete',
  moveUp: 'Up',
  moveDown: 'Down',
  dictate: 'Dictate',
  listening: 'Listening',
  processing: 'Recognising',
  errors: { browser: 'Could not start', stt: 'Not recognised', empty: 'Nothing heard' },
};

function Harness({ initial, capture, onPoints }: { initial: NotePoint[]; capture: SpeechCapture; onPoints: (p: NotePoint[]) => void }) {
  const [points, setPoints] = useState(initial);
  const n = useRef(10);
  return (
    <PointsList
      points={points}
      onChange={(p) => {
        setPoints(p);
        onPoints(p);
      }}
      newId={() => `p${++n.current}`}
      texts={TEXTS}
      capture={capture}
    />
  );
}

function scripted(text: string) {
  const calls: string[] = [];
  const capture: SpeechCapture = {
    prepare: async () => undefined,
    start: async () => (calls.push('start'), true),
    stop: async () => (calls.push('stop'), text),
  };
  return { capture, calls };
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('points with hold-Space dictation', () => {
  it('a Space shorter than 250 ms in an empty point types a space instead of listening', async () => {
    vi.useFakeTimers();
    const { capture, calls } = scripted('ignored');
    const seen: NotePoint[][] = [];
    render(<Harness initial={[{ id: 'p1', text: '' }]} capture={capture} onPoints={(p) => seen.push(p)} />);
    const field = screen.getByTestId('point-field');
    field.focus();
    fireEvent.keyDown(field, { key: ' ' });
    await act(async () => vi.advanceTimersByTime(200));
    fireEvent.keyUp(field, { key: ' ' });
    await act(async () => vi.advanceTimersByTime(500));
    expect(calls).toEqual([]);
    expect(seen.at(-1)).toEqual([{ id: 'p1', text: ' ' }]);
  });

  it('holding Space listens; releasing it turns a spoken list into points in place of the empty one', async () => {
    vi.useFakeTimers();
    const { capture, calls } = scripted('Firstly, sleep is better. Secondly, work is calmer.');
    const seen: NotePoint[][] = [];
    render(<Harness initial={[{ id: 'p0', text: 'Kept' }, { id: 'p1', text: '' }]} capture={capture} onPoints={(p) => seen.push(p)} />);
    const field = screen.getAllByTestId('point-field')[1];
    field.focus();
    fireEvent.keyDown(field, { key: ' ' });
    await act(async () => vi.advanceTimersByTime(260));
    expect(calls).toEqual(['start']);
    fireEvent.keyUp(field, { key: ' ' });
    await act(async () => vi.advanceTimersByTime(10));
    expect(calls).toEqual(['start', 'stop']);
    expect(seen.at(-1)?.map((p) => p.text)).toEqual(['Kept', 'Sleep is better.', 'Work is calmer.']);
  });

  it('Space in a point that has text, or with a modifier, types normally', async () => {
    vi.useFakeTimers();
    const { capture, calls } = scripted('x');
    render(<Harness initial={[{ id: 'p1', text: 'Has text' }, { id: 'p2', text: '' }]} capture={capture} onPoints={() => undefined} />);
    const [full, empty] = screen.getAllByTestId('point-field');
    expect(fireEvent.keyDown(full, { key: ' ' })).toBe(true);
    expect(fireEvent.keyDown(empty, { key: ' ', shiftKey: true })).toBe(true);
    await act(async () => vi.advanceTimersByTime(400));
    expect(calls).toEqual([]);
  });

  it('dictation that hears nothing says so', async () => {
    vi.useFakeTimers();
    const { capture } = scripted('   ');
    render(<Harness initial={[{ id: 'p1', text: '' }]} capture={capture} onPoints={() => undefined} />);
    fireEvent.click(screen.getByTestId('point-dictate'));
    await act(async () => vi.advanceTimersByTime(10));
    fireEvent.click(screen.getByTestId('point-dictate'));
    await act(async () => vi.advanceTimersByTime(10));
    expect(screen.getByTestId('points-error').textContent).toBe('Nothing heard');
  });
});
