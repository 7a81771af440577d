import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '@testing-library/react';
import { DictationLevels } from '@/features/assistant/dictation/levels';
import { LevelMeter, type LevelSource } from '@/features/recordingView';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('dictation levels', () => {
  it.each<[string, boolean, unknown, number[]]>([
    ['a reading while listening', true, 0.42, [0.42]],
    ['above the scale', true, 3, [1]],
    ['below the scale', true, -1, [0]],
    ['not a number', true, '0.5', []],
    ['not finite', true, Number.NaN, []],
    ['while transcribing: the wave stands still', false, 0.42, []],
  ])('%s', (_n, open, value, heard) => {
    const levels = new DictationLevels(() => open);
    const got: number[] = [];
    levels.subscribe((v) => got.push(v));
    levels.emit(value);
    expect(got).toEqual(heard);
  });

  it('stops passing readings to a listener that left', () => {
    const levels = new DictationLevels(() => true);
    const a: number[] = [];
    const b: number[] = [];
    const offA = levels.subscribe((v) => a.push(v));
    levels.subscribe((v) => b.push(v));
    levels.emit(0.3);
    offA();
    levels.emit(0.6);
    expect(a).toEqual([0.3]);
    expect(b).toEqual([0.3, 0.6]);
  });
});

describe('level meter over a source', () => {
  it('draws the source’s readings and leaves it when unmounted', () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => frames.push(cb));
    vi.stubGlobal('cancelAnimationFrame', () => undefined);
    const levels = new DictationLevels(() => true);
    let listeners = 0;
    const source: LevelSource = (l) => {
      listeners++;
      const off = levels.subscribe(l);
      return () => {
        listeners--;
        off();
      };
    };
    const { getByTestId, unmount } = render(<LevelMeter source={source} label="Listening" />);
    expect(listeners).toBe(1);
    levels.emit(0.25);
    levels.emit(0.75);
    while (frames.length) frames.shift()?.(0);
    const canvas = getByTestId('level-meter');
    expect(canvas.dataset.columns).toBe('2');
    expect(canvas.dataset.last).toBe('0.75');
    unmount();
    expect(listeners).toBe(0);
  });
});
