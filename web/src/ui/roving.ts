// A one-of-many row (segments, radio chips): only the chosen option is a Tab stop; arrows step and
// wrap around, Home and End jump, and the choice follows focus.
import { useRef, type KeyboardEvent } from 'react';

/** The option a key moves the choice to, or null when the key does not move it. */
export function rovingIndex(key: string, current: number, count: number): number | null {
  if (count === 0) return null;
  const from = current < 0 ? 0 : current;
  if (key === 'ArrowRight' || key === 'ArrowDown') return (from + 1) % count;
  if (key === 'ArrowLeft' || key === 'ArrowUp') return (from - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return null;
}

/** The row's key handler, and each option button's ref, Tab stop and click. */
export function useRovingChoice<T extends string>(options: readonly { value: T }[], value: T, onChange: (value: T) => void) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const current = options.findIndex((o) => o.value === value);
  const choose = (index: number) => {
    const option = options[index];
    if (!option) return;
    buttons.current[index]?.focus();
    if (option.value !== value) onChange(option.value);
  };
  const onKeyDown = (e: KeyboardEvent) => {
    const next = rovingIndex(e.key, current, options.length);
    if (next === null) return;
    e.preventDefault();
    choose(next);
  };
  const option = (index: number) => ({
    ref: (el: HTMLButtonElement | null) => {
      buttons.current[index] = el;
    },
    tabIndex: index === current || (current < 0 && index === 0) ? 0 : -1,
    onClick: () => choose(index),
  });
  return { onKeyDown, option };
}
