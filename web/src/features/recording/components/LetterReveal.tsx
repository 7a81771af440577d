import { useState } from 'react';
import { cn } from '@/lib/classNames';

const PER_CHARACTER_S = 0.02;

/** Text whose characters fade and rise in one after another each time it changes after the first render. */
export function LetterReveal({ text, className }: { text: string; className?: string }) {
  const [seen, setSeen] = useState({ text, serial: 0 });
  if (seen.text !== text) setSeen({ text, serial: seen.serial + 1 });
  const animate = seen.serial > 0;
  return (
    <span className={cn('vt-letters', className)} aria-label={text}>
      {animate ? (
        Array.from(text).map((ch, i) => (
          <span key={`${seen.serial}-${i}`} className="vt-letter" aria-hidden="true" style={{ animationDelay: `${(i * PER_CHARACTER_S).toFixed(2)}s` }}>
            {ch === ' ' ? '\u00A0' : ch}
          </span>
        ))
      ) : (
        <span aria-hidden="true">{text}</span>
      )}
    </span>
  );
}
