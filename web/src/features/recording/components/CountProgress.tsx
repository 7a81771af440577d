import { cn } from '@/lib/classNames';

const MAX_MARKS = 10;

/** Progress through a count: one mark per step up to ten steps, a bar beyond. */
export function CountProgress({ value, max, label, stepLabel, className }: { value: number; max: number; label?: string; stepLabel?: (step: number) => string | undefined; className?: string }) {
  const total = Math.max(0, Math.floor(max));
  const done = Math.min(total, Math.max(0, Math.floor(value)));
  return (
    <div className={cn('vt-count-progress', className)}>
      {total <= MAX_MARKS ? (
        <ol className="vt-count-marks" role="progressbar" aria-valuemin={0} aria-valuemax={total} aria-valuenow={done} aria-label={label}>
          {Array.from({ length: total }, (_, i) => {
            const isDone = i < done;
            const tip = isDone ? stepLabel?.(i) : undefined;
            return (
              <li key={i} className="vt-count-mark" data-done={isDone ? 'true' : undefined} title={tip}>
                {isDone && (
                  <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
                    <path d="M2 5.2l2 2L8 3" fill="none" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" strokeLinejoin="round" />
                  </svg>
                )}
              </li>
            );
          })}
        </ol>
      ) : (
        <div className="vt-count-bar" role="progressbar" aria-valuemin={0} aria-valuemax={total} aria-valuenow={done} aria-label={label}>
          <div className="vt-count-bar-fill" style={{ width: `${total ? (done / total) * 100 : 0}%` }} />
        </div>
      )}
      {label && <span className="vt-count-label">{label}</span>}
    </div>
  );
}
