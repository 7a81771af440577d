// A labelled control: the label names it, and its hint and error describe it (aria-describedby), the
// error also marking it invalid.
import { Slot } from '@radix-ui/react-slot';
import { createContext, useContext, useId, type ComponentProps, type ReactNode } from 'react';
import { cn } from '@/lib/classNames';

interface FieldIds {
  control: string;
  describedBy: string | undefined;
  invalid: boolean;
}

const FieldContext = createContext<FieldIds | null>(null);

export interface FieldProps extends Omit<ComponentProps<'div'>, 'children'> {
  label: ReactNode;
  hint?: ReactNode;
  error?: ReactNode;
  /** The control's id when it needs a fixed one. */
  controlId?: string;
  /** The control (wrapped in FieldControl) and whatever sits around it. */
  children: ReactNode;
}

export function Field({ label, hint, error, controlId, className, children, ...rest }: FieldProps) {
  const auto = useId();
  const control = controlId ?? auto;
  const hintId = hint ? `${control}-hint` : undefined;
  const errorId = error ? `${control}-error` : undefined;
  const ids: FieldIds = { control, describedBy: [hintId, errorId].filter(Boolean).join(' ') || undefined, invalid: !!error };
  return (
    <FieldContext.Provider value={ids}>
      <div className={cn('vt-field', className)} data-invalid={error ? 'true' : undefined} {...rest}>
        <label htmlFor={control}>{label}</label>
        {children}
        {hint ? (
          <span id={hintId} className="vt-field-hint">
            {hint}
          </span>
        ) : null}
        {error ? (
          <span id={errorId} className="vt-field-error">
            {error}
          </span>
        ) : null}
      </div>
    </FieldContext.Provider>
  );
}

/** Marks the one child element as the field's control. */
export function FieldControl(props: ComponentProps<typeof Slot>) {
  const ids = useContext(FieldContext);
  if (!ids) return <Slot {...props} />;
  return <Slot id={ids.control} aria-describedby={ids.describedBy} aria-invalid={ids.invalid || undefined} {...props} />;
}
