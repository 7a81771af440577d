// Plays a session's first part from a little way in (min(180 s, 20 % of its length)); one at a time.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SessionCandidate } from '../lib/grouping';
import { readZoomFile } from '../lib/sources';

const START_CAP_S = 180;
const START_SHARE = 0.2;

export function usePartPlayer() {
  const [playing, setPlaying] = useState<string | null>(null);
  const audio = useRef<HTMLAudioElement | null>(null);
  const url = useRef<string | null>(null);
  const stop = useCallback(() => {
    audio.current?.pause();
    audio.current = null;
    if (url.current) URL.revokeObjectURL(url.current);
    url.current = null;
    setPlaying(null);
  }, []);
  useEffect(() => stop, [stop]);

  const toggle = useCallback(
    async (s: SessionCandidate) => {
      const same = playing === s.id;
      stop();
      if (same) return;
      const part = s.parts[0];
      if (!part) return;
      setPlaying(s.id);
      try {
        const blob = part.kind === 'file' ? part.file : await readZoomFile(part.root, part.rel, part.name);
        const el = new Audio();
        url.current = URL.createObjectURL(blob);
        audio.current = el;
        el.onloadedmetadata = () => {
          if (Number.isFinite(el.duration)) el.currentTime = Math.min(START_CAP_S, el.duration * START_SHARE);
        };
        el.onended = () => setPlaying((p) => (p === s.id ? null : p));
        el.src = url.current;
        await el.play();
      } catch {
        setPlaying((p) => (p === s.id ? null : p));
      }
    },
    [playing, stop],
  );
  return { playing, toggle };
}
