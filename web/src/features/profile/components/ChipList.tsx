// Chips that grow and shrink their row smoothly: chosen ones (pressable, removable) and suggestions.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';

export interface Chip {
  id: string;
  label: string;
}

export function prefersReducedMotion(): boolean {
  try {
    return typeof window !== 'undefined' && !!window.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
  } catch {
    return false;
  }
}

const useIsoLayoutEffect = typeof window === 'undefined' ? useEffect : useLayoutEffect;

export function ChipList(props: {
  added: Chip[];
  suggestions?: Chip[];
  removeLabel: (label: string) => string;
  onRemove?: (id: string) => void;
  onPress?: (id: string) => void;
  onAdd?: (id: string) => void;
}) {
  const { added, suggestions = [], removeLabel, onRemove, onPress, onAdd } = props;
  const still = prefersReducedMotion();
  // Chips taken out stay until their exit animation has run.
  const [leaving, setLeaving] = useState<Chip[]>([]);
  const [prevAdded, setPrevAdded] = useState(added);
  if (prevAdded !== added) {
    const gone = still ? [] : prevAdded.filter((c) => !added.some((a) => a.id === c.id));
    setPrevAdded(added);
    setLeaving((l) => [...l.filter((c) => !added.some((a) => a.id === c.id)), ...gone.filter((g) => !l.some((c) => c.id === g.id))]);
  }
  const inner = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState<number | undefined>(undefined);
  useIsoLayoutEffect(() => {
    const el = inner.current;
    if (!el || still || typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(() => setHeight(el.offsetHeight));
    ro.observe(el);
    return () => ro.disconnect();
  }, [still]);
  const all = [...added.map((c) => ({ chip: c, out: false })), ...leaving.map((c) => ({ chip: c, out: true }))];
  return (
    <div className="vt-chip-list" style={still ? undefined : { height, transition: 'height 160ms ease', overflow: 'hidden' }}>
      <div ref={inner} className="vt-chips">
        {all.map(({ chip, out }) => (
          <span
            key={chip.id}
            className={`vt-chip vt-chip-added${still ? '' : out ? ' vt-chip-leave' : ' vt-chip-enter'}`}
            aria-hidden={out || undefined}
            onAnimationEnd={out ? () => setLeaving((l) => l.filter((c) => c.id !== chip.id)) : undefined}
          >
            {onPress ? (
              <button type="button" className="vt-chip-label" disabled={out} onClick={() => onPress(chip.id)}>
                {chip.label}
              </button>
            ) : (
              <span className="vt-chip-label">{chip.label}</span>
            )}
            {onRemove ? (
              <button type="button" className="vt-chip-remove" aria-label={removeLabel(chip.label)} disabled={out} onClick={() => onRemove(chip.id)}>
                ×
              </button>
            ) : null}
          </span>
        ))}
        {suggestions
          .filter((s) => !added.some((a) => a.id === s.id))
          .map((s) => (
            <button key={s.id} type="button" className={`vt-chip vt-chip-suggest${still ? '' : ' vt-chip-enter'}`} onClick={() => onAdd?.(s.id)}>
              + {s.label}
            </button>
          ))}
      </div>
    </div>
  );
}
