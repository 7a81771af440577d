// Labelled fields of the profile and website editors, and text inputs that keep to a length limit.
import { type ReactElement, type ReactNode, useId } from 'react';

export function LabelledField(props: { label: string; hint?: string; htmlFor?: string; children: ReactNode }) {
  const { label, hint, htmlFor, children } = props;
  return (
    <div className="vt-field">
      <label htmlFor={htmlFor}>{label}</label>
      {children}
      {hint ? <span className="vt-field-hint">{hint}</span> : null}
    </div>
  );
}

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
    <LabelledField label={label} hint={hint} htmlFor={id}>
      {control}
    </LabelledField>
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
