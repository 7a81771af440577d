// A row of chips of which one is chosen, as a radio group is worked by keyboard (see roving.ts).
import type { ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { useRovingChoice } from './roving';

export interface RadioChipOption<T extends string> {
  value: T;
  label: ReactNode;
}

export function RadioChips<T extends string>({ value, options, onChange, label, className }: { value: T; options: RadioChipOption<T>[]; onChange: (value: T) => void; label: string; className?: string }) {
  const { onKeyDown, option } = useRovingChoice(options, value, onChange);
  return (
    <div className={cn('vt-chips', className)} role="radiogroup" aria-label={label} onKeyDown={onKeyDown}>
      {options.map((o, i) => (
        <button key={o.value} {...option(i)} type="button" role="radio" aria-checked={o.value === value} className={cn('vt-chip', o.value === value && 'is-on')}>
          {o.label}
        </button>
      ))}
    </div>
  );
}
