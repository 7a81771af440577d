// The website username field: "@" prefix, availability in the end slot, the rule it breaks below.
import type { Strings } from '@/i18n';
import { Field, FieldControl } from '@/ui/Field';
import type { UsernameState } from '../lib/username';

export function usernameMessage(state: UsernameState | null, strings: Strings, revealed: boolean): string | null {
  const v = strings.onboarding.validation;
  switch (state) {
    case 'empty':
      return revealed ? v.empty : null;
    case 'tooShort':
      return revealed ? v.tooShort : null;
    case 'tooLong':
    case 'invalid':
    case 'reserved':
    case 'taken':
    case 'unknown':
      return v[state];
    default:
      return null;
  }
}

export function UsernameField(props: {
  value: string;
  state: UsernameState | null;
  revealErrors: boolean;
  strings: Strings;
  label: string;
  onChange: (value: string) => void;
}) {
  const { value, state, revealErrors, strings, label, onChange } = props;
  const message = usernameMessage(state, strings, revealErrors);
  const u = strings.onboarding.username;
  return (
    <Field label={label} error={message}>
      <span className="vt-input-group">
        <span aria-hidden="true">@</span>
        <FieldControl>
          <input
            className="vt-input"
            value={value}
            autoCapitalize="off"
            autoCorrect="off"
            spellCheck={false}
            onChange={(e) => onChange(e.target.value)}
          />
        </FieldControl>
        {state === 'checking' ? <span role="status" aria-label={u.checking} className="vt-spinner" /> : null}
        {state === 'available' ? (
          <span role="img" aria-label={u.available}>
            ✓
          </span>
        ) : null}
      </span>
    </Field>
  );
}
