import type { ReactNode } from 'react';
import { cn } from '@/lib/classNames';
import { useRovingChoice } from './roving';

export interface SegmentOption<T extends string> {
  value: T;
  label: ReactNode;
  tooltip?: string;
}

/** A row of rounded buttons of which one is chosen; arrows, Home and End move the choice. */
export function SegmentedControl<T extends string>({ value, options, onChange, className, label }: { value: T; options: SegmentOption<T>[]; onChange: (value: T) => void; className?: string; label?: string }) {
  const { onKeyDown, option } = useRovingChoice(options, value, onChange);
  return (
    <div className={cn('vt-segmented', className)} role="tablist" aria-label={label} onKeyDown={onKeyDown}>
      {options.map((o, i) => (
        <button key={o.value} {...option(i)} type="button" role="tab" className="vt-segment" aria-selected={o.value === value} title={o.tooltip}>
          {o.label}
        </button>
      ))}
    </div>
  );
}
