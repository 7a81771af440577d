import { useRef, type KeyboardEvent, type ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { rovingIndex } from './rovingIndex';

export interface SegmentOption<T extends string> {
  value: T;
  label: ReactNode;
  tooltip?: string;
}

/** A row of rounded buttons of which one is chosen; arrows, Home and End move the choice. */
export function SegmentedControl<T extends string>({ value, options, onChange, className, label }: { value: T; options: SegmentOption<T>[]; onChange: (value: T) => void; className?: string; label?: string }) {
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
  return (
    <div className={cn('vt-segmented', className)} role="tablist" aria-label={label} onKeyDown={onKeyDown}>
      {options.map((o, i) => {
        const selected = o.value === value;
        return (
          <button
            key={o.value}
            ref={(el) => {
              buttons.current[i] = el;
            }}
            type="button"
            role="tab"
            className="vt-segment"
            aria-selected={selected}
            tabIndex={selected || (current < 0 && i === 0) ? 0 : -1}
            title={o.tooltip}
            onClick={() => choose(i)}
          >
            {o.label}
          </button>
        );
      })}
    </div>
  );
}
