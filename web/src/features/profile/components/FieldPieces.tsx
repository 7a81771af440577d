// Labelled fields of the profile and website editors, and text inputs that keep to a length limit.
import { type ReactElement, useId } from 'react';
import { Field, FieldControl } from '@/ui/Field';

/** Cuts to the limit counting characters, not UTF-16 units, so no emoji is split in half. */
export function clampText(text: string, limit: number): string {
  const chars = Array.from(text);
  return chars.length > limit ? chars.slice(0, limit).join('') : text;
}

interface InputProps {
  value: string;
  limit: number;
  onChange: (value: string) => void;
  label?: string;
  hint?: string;
  placeholder?: string;
  ghost?: boolean;
  disabled?: boolean;
}

/** The control under its label and hint, or alone when it has no label. */
function labelled(control: ReactElement, id: string, label?: string, hint?: string): ReactElement {
  return label ? (
    <Field label={label} hint={hint} controlId={id}>
      <FieldControl>{control}</FieldControl>
    </Field>
  ) : (
    control
  );
}

export function TextInput(props: InputProps & { type?: 'text' | 'email' | 'url' | 'tel' }) {
  const id = useId();
  const { value, limit, onChange, label, hint, placeholder, ghost, disabled, type = 'text' } = props;
  const input = (
    <input
      id={id}
      type={type}
      className={ghost ? 'vt-input vt-input-ghost' : 'vt-input'}
      value={value}
      maxLength={limit}
      placeholder={placeholder}
      disabled={disabled}
      onChange={(e) => onChange(clampText(e.target.value, limit))}
    />
  );
  return labelled(input, id, label, hint);
}

export function TextArea(props: InputProps & { rows?: number }) {
  const id = useId();
  const { value, limit, onChange, label, hint, placeholder, ghost, disabled, rows = 3 } = props;
  const area = (
    <textarea
      id={id}
      className={ghost ? 'vt-input vt-input-ghost' : 'vt-input'}
      value={value}
      rows={rows}
      maxLength={limit}
      placeholder={placeholder}
      disabled={disabled}
      onChange={(e) => onChange(clampText(e.target.value, limit))}
    />
  );
  return labelled(area, id, label, hint);
}
