import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { GlowBox, STILL_GLOW_RING } from '@/features/recording/components/GlowBox';
import { GlowingBorder, perimeterPoint } from '@/features/recording/components/GlowingBorder';

function motion(reduced: boolean) {
  vi.stubGlobal('matchMedia', (q: string) => ({ matches: reduced && q.includes('reduce'), media: q, addEventListener() {}, removeEventListener() {} }));
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  document.documentElement.classList.remove('dark');
});

function frames() {
  const pending = new Map<number, FrameRequestCallback>();
  let next = 1;
  const cancel = vi.fn((id: number) => void pending.delete(id));
  vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => {
    pending.set(next, cb);
    return next++;
  });
  vi.stubGlobal('cancelAnimationFrame', cancel);
  return {
    pending,
    cancel,
    run(at: number) {
      const callbacks = [...pending.values()];
      pending.clear();
      act(() => callbacks.forEach((cb) => cb(at)));
    },
  };
}

describe('glowing border', () => {
  it.each([
    [0, [0, 0]],
    [0.125, [50, 0]],
    [0.25, [100, 0]],
    [0.375, [100, 50]],
    [0.625, [50, 100]],
    [0.875, [0, 50]],
    [1.125, [50, 0]],
    [-0.125, [0, 50]],
  ])('perimeter point at %d is %j', (t, expected) => {
    expect(perimeterPoint(t)).toEqual(expected);
  });

  it('moves on throttled frames while active and stops its loop when inactive', () => {
    const f = frames();
    const { container, rerender } = render(<GlowingBorder variant="ocean" size="md" />);
    const glow = () => (container.querySelector('.vt-glow') as HTMLElement).style.getPropertyValue('--vt-glow-image');
    f.run(1000);
    const first = glow();
    f.run(1010);
    expect(glow()).toBe(first);
    f.run(1400);
    expect(glow()).not.toBe(first);
    expect(f.pending.size).toBe(1);
    rerender(<GlowingBorder variant="ocean" size="md" active={false} />);
    expect(f.cancel).toHaveBeenCalled();
    expect(f.pending.size).toBe(0);
  });
});

describe('glow box', () => {
  it('shows the still ring and no moving border with reduced motion', () => {
    motion(true);
    frames();
    const { container } = render(<GlowBox>x</GlowBox>);
    expect((container.firstElementChild as HTMLElement).style.boxShadow).toBe(STILL_GLOW_RING);
    expect(container.querySelector('.vt-glow')).toBeNull();
  });

  it('uses the ocean pulse-inner glow, tuned per colour mode', () => {
    motion(false);
    frames();
    const { container, unmount } = render(<GlowBox radius={12}>x</GlowBox>);
    let glow = container.querySelector('.vt-glow') as HTMLElement;
    expect([glow.dataset.variant, glow.dataset.size]).toEqual(['ocean', 'pulse-inner']);
    expect(glow.style.filter).toBe('saturate(0.85) brightness(1.12)');
    expect(glow.style.getPropertyValue('--vt-glow-radius')).toBe('12px');
    unmount();
    document.documentElement.classList.add('dark');
    const dark = render(<GlowBox>x</GlowBox>);
    glow = dark.container.querySelector('.vt-glow') as HTMLElement;
    expect(glow.style.filter).toBe('saturate(1.1) brightness(1)');
    expect(Number(glow.style.getPropertyValue('--vt-glow-stroke'))).toBeCloseTo(0.8 * 0.7);
  });
});
