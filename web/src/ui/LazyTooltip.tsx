// A tooltip whose library loads when the pointer or the focus first reaches its trigger, for the
// small windows where every script counts; until then the trigger stands alone.
import { cloneElement, lazy, Suspense, useState, type FocusEvent, type PointerEvent, type ReactElement, type ReactNode } from 'react';

const LoadedTooltip = lazy(() => import('./LoadedTooltip'));

type TriggerProps = { onPointerEnter?: (e: PointerEvent) => void; onFocus?: (e: FocusEvent) => void };

export function LazyTooltip({ label, children }: { label: ReactNode; children: ReactElement<TriggerProps> }) {
  const [wanted, setWanted] = useState<'pointer' | 'focus' | null>(null);
  if (wanted === null) {
    const own = children.props;
    return cloneElement(children, {
      onPointerEnter: (e: PointerEvent) => {
        own.onPointerEnter?.(e);
        setWanted('pointer');
      },
      onFocus: (e: FocusEvent) => {
        own.onFocus?.(e);
        setWanted('focus');
      },
    });
  }
  return (
    <Suspense fallback={children}>
      <LoadedTooltip label={label} refocus={wanted === 'focus'}>
        {children}
      </LoadedTooltip>
    </Suspense>
  );
}
