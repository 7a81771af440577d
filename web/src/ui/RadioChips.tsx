// A row of chips of which one is chosen: only the chosen chip is a Tab stop, and arrows, Home and End
// move the choice, as a radio group does.
import { useRef, type KeyboardEvent, type ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { rovingIndex } from './rovingIndex';

export interface RadioChipOption<T extends string> {
  value: T;
  label: ReactNode;
}

export function RadioChips<T extends string>({ value, options, onChange, label, className }: { value: T; options: RadioChipOption<T>[]; onChange: (value: T) => void; label: string; className?: string }) {
  const chips = useRef<(HTMLButtonElement | null)[]>([]);
  const current = options.findIndex((o) => o.value === value);
  const choose = (index: number) => {
    const option = options[index];
    if (!option) return;
    chips.current[index]?.focus();
    if (option.value !== value) onChange(option.value);
  };
  const onKeyDown = (e: KeyboardEvent) => {
    const next = rovingIndex(e.key, current, options.length);
    if (next === null) return;
    e.preventDefault();
    choose(next);
  };
  return (
    <div className={cn('vt-chips', className)} role="radiogroup" aria-label={label} onKeyDown={onKeyDown}>
      {options.map((o, i) => (
        <button
          key={o.value}
          ref={(el) => {
            chips.current[i] = el;
          }}
          type="button"
          role="radio"
          aria-checked={o.value === value}
          className={cn('vt-chip', o.value === value && 'is-on')}
          tabIndex={o.value === value || (current < 0 && i === 0) ? 0 : -1}
          onClick={() => choose(i)}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}
