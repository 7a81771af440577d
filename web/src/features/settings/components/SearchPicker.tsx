// A button that opens a searchable list of choices.
import { useMemo, useState } from 'react';
import { Button } from '@/ui/Button';
import { Popover, PopoverContent, PopoverTrigger } from '@/ui/Popover';

export function SearchPicker(props: { label: string; value: string | null; choices: ReadonlyArray<readonly [string, string]>; searchLabel: string; loadingLabel: string; disabled?: boolean; onPick: (value: string) => void; testId?: string }) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const found = useMemo(() => {
    const q = query.trim().toLowerCase();
    return q ? props.choices.filter(([v, n]) => n.toLowerCase().includes(q) || v.toLowerCase().includes(q)) : props.choices;
  }, [props.choices, query]);
  const shown = props.value === null ? props.loadingLabel : (props.choices.find(([v]) => v === props.value)?.[1] ?? props.value);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button size="small" variant="outline" aria-label={props.label} disabled={props.disabled || props.value === null} data-testid={props.testId}>
          {shown}
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end">
        <input className="vt-input vt-set-search" autoFocus placeholder={props.searchLabel} aria-label={props.searchLabel} value={query} onChange={(e) => setQuery(e.target.value)} />
        <ul className="vt-set-list" style={{ maxHeight: 280, overflowY: 'auto', gap: 0 }} role="listbox" aria-label={props.label}>
          {found.map(([v, n]) => (
            <li key={v}>
              <button
                type="button"
                role="option"
                aria-selected={v === props.value}
                className="vt-set-nav-item"
                onClick={() => {
                  setOpen(false);
                  setQuery('');
                  props.onPick(v);
                }}
              >
                {n}
              </button>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  );
}
