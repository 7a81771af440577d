// A labelled select of the kit over a plain list of options.
import { useId } from 'react';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/ui/Select';

export interface ChoiceOption {
  value: string;
  label: string;
}

interface Props {
  label: string;
  value: string;
  options: ChoiceOption[];
  onChange: (value: string) => void;
  disabled?: boolean;
  testId?: string;
}

export function Choice({ label, value, options, onChange, disabled, testId }: Props) {
  const id = useId();
  return (
    <div className="vt-field">
      <label id={id}>{label}</label>
      <Select value={value} onValueChange={onChange} disabled={disabled}>
        <SelectTrigger aria-labelledby={id} data-testid={testId}>
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {options.map((o) => (
            <SelectItem key={o.value} value={o.value}>
              {o.label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}

/** A list of numbers as options, with the current value added when it is not one of them. */
export function numberOptions(list: number[], current: number, label: (n: number) => string): ChoiceOption[] {
  const all = list.includes(current) ? list : [...list, current].sort((a, b) => a - b);
  return all.map((n) => ({ value: String(n), label: label(n) }));
}
