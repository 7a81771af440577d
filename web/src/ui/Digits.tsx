import { useSyncExternalStore } from 'react';
import { perfFlag, subscribePerfFlags } from '@/desktop/perfFlags';

/** A timer value with every character in its own box; the whole value is the accessible label. */
export function Digits({ value, testId }: { value: string; testId?: string }) {
  const light = useSyncExternalStore(
    subscribePerfFlags,
    () => perfFlag('vantor-perf-light-widget'),
    () => false,
  );
  return (
    <span className="vt-digits" role="timer" aria-label={value} data-animate={light ? 'off' : 'on'} data-testid={testId}>
      {Array.from(value).map((ch, i) => (
        <span key={`${i}-${ch}`} className="vt-digit" aria-hidden="true">
          {ch === ' ' ? '\u00A0' : ch}
        </span>
      ))}
    </span>
  );
}

/** A tinted circle with a check mark drawn once. */
export function SuccessCheck({ size = 40 }: { size?: number }) {
  return (
    <svg className="vt-success-check" width={size} height={size} viewBox="0 0 40 40" aria-hidden="true">
      <circle cx="20" cy="20" r="19" fill="var(--vt-positive)" opacity="0.15" />
      <path d="M12 20.5l5.5 5.5L28 15" fill="none" stroke="var(--vt-positive)" strokeWidth="3" strokeLinecap="round" strokeLinejoin="round" pathLength={1} />
    </svg>
  );
}
