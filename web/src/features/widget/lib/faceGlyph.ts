// The glyph in the assistant face's eyes: a check while the news is good, a short-lived cross on a failure.
import { useEffect, useState } from 'react';
import type { HintTone } from './mood';

export const CROSS_GLYPH_MS = 1_100;

export type FaceGlyph = 'check' | 'cross' | null;

export function useFaceGlyph(tone: HintTone): FaceGlyph {
  const [cross, setCross] = useState(false);
  useEffect(() => {
    if (tone !== 'critical') return;
    setCross(true);
    const t = setTimeout(() => setCross(false), CROSS_GLYPH_MS);
    return () => {
      clearTimeout(t);
      setCross(false);
    };
  }, [tone]);
  if (tone === 'positive') return 'check';
  return cross && tone === 'critical' ? 'cross' : null;
}
