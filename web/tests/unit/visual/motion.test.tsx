import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FadeIn } from '@/features/recording/components/FadeIn';
import { LetterReveal } from '@/features/recording/components/LetterReveal';
import { SkeletonReveal } from '@/features/recording/components/SkeletonReveal';
import { SwapText } from '@/features/recording/components/SwapText';

function motion(reduced: boolean) {
  vi.stubGlobal('matchMedia', (q: string) => ({ matches: reduced && q.includes('reduce'), media: q, addEventListener() {}, removeEventListener() {} }));
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('fade-in block', () => {
  it('ends visible through its timer even when no frame comes', () => {
    motion(false);
    vi.useFakeTimers();
    vi.stubGlobal('requestAnimationFrame', () => 1);
    vi.stubGlobal('cancelAnimationFrame', () => {});
    const { container } = render(<FadeIn delay={0.3}>hi</FadeIn>);
    const box = container.firstElementChild as HTMLElement;
    expect(box.dataset.state).toBe('hidden');
    act(() => vi.advanceTimersByTime(640));
    expect(box.dataset.state).toBe('hidden');
    act(() => vi.advanceTimersByTime(20));
    expect(box.dataset.state).toBe('visible');
  });

  it('is shown at once with reduced motion', () => {
    motion(true);
    const { container } = render(<FadeIn delay={1}>hi</FadeIn>);
    expect((container.firstElementChild as HTMLElement).dataset.state).toBe('visible');
  });
});

describe('skeleton reveal', () => {
  const skeleton = <span>loading…</span>;

  it('keeps the skeleton under the content for half a second after loading ends', () => {
    motion(false);
    vi.useFakeTimers();
    const { rerender } = render(<SkeletonReveal loading skeleton={skeleton}>data</SkeletonReveal>);
    expect(screen.getByText('loading…')).toBeTruthy();
    expect(screen.queryByText('data')).toBeNull();
    rerender(<SkeletonReveal loading={false} skeleton={skeleton}>data</SkeletonReveal>);
    expect(screen.getByText('data').className).toContain('vt-reveal-in');
    expect(screen.getByTestId('skeleton-under')).toBeTruthy();
    act(() => vi.advanceTimersByTime(490));
    expect(screen.queryByTestId('skeleton-under')).not.toBeNull();
    act(() => vi.advanceTimersByTime(10));
    expect(screen.queryByTestId('skeleton-under')).toBeNull();
  });

  it('drops the skeleton at once with reduced motion', () => {
    motion(true);
    const { rerender } = render(<SkeletonReveal loading skeleton={skeleton}>data</SkeletonReveal>);
    rerender(<SkeletonReveal loading={false} skeleton={skeleton}>data</SkeletonReveal>);
    expect(screen.queryByText('loading…')).toBeNull();
    expect(screen.getByText('data').className).not.toContain('vt-reveal-in');
  });

  it('fades content ready at mount only when asked', () => {
    motion(false);
    const { unmount } = render(<SkeletonReveal loading={false} skeleton={skeleton}>data</SkeletonReveal>);
    expect(screen.queryByText('loading…')).toBeNull();
    unmount();
    render(<SkeletonReveal loading={false} revealOnMount skeleton={skeleton}>data</SkeletonReveal>);
    expect(screen.getByText('loading…')).toBeTruthy();
    expect(screen.getByText('data').className).toContain('vt-reveal-in');
  });
});

describe('swap text', () => {
  it('cross-fades on a new key for 0.15 s and updates in place under the same key', () => {
    vi.useFakeTimers();
    const { rerender, container } = render(<SwapText swapKey="a">Ready</SwapText>);
    expect(container.querySelector('.vt-swap-in')).toBeNull();
    rerender(<SwapText swapKey="a">Ready now</SwapText>);
    expect(container.querySelectorAll('.vt-swap-item')).toHaveLength(1);
    expect(container.textContent).toBe('Ready now');
    rerender(<SwapText swapKey="b">Saving</SwapText>);
    expect(container.querySelector('.vt-swap-out')?.textContent).toBe('Ready');
    expect(container.querySelector('.vt-swap-in')?.textContent).toBe('Saving');
    act(() => vi.advanceTimersByTime(149));
    expect(container.querySelector('.vt-swap-out')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(container.querySelector('.vt-swap-out')).toBeNull();
    expect(container.textContent).toBe('Saving');
  });
});

describe('letter reveal', () => {
  it('animates each character of a changed text with a 0.02 s stagger, not the first one', () => {
    const { rerender, container } = render(<LetterReveal text="Hi" />);
    expect(container.querySelectorAll('.vt-letter')).toHaveLength(0);
    rerender(<LetterReveal text="Hé 👋" />);
    const letters = Array.from(container.querySelectorAll<HTMLElement>('.vt-letter'));
    expect(letters.map((l) => l.textContent)).toEqual(['H', 'é', '\u00A0', '👋']);
    expect(letters.map((l) => l.style.animationDelay)).toEqual(['0.00s', '0.02s', '0.04s', '0.06s']);
    expect(container.firstElementChild?.getAttribute('aria-label')).toBe('Hé 👋');
  });
});
