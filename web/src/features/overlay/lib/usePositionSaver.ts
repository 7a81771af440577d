// Saves the overlay's place after the user moved it: the program sends no move events, so after a
// drag starts the page watches its window position and saves 120 ms after the last change.
import { useCallback, useEffect, useRef } from 'react';
import { invoke, invokeQuiet } from '@/desktop';
import { scaleFactor } from '@/desktop/plugins/window';
import { POSITION_SAVE_DELAY_MS, savedPosition } from './detection';

const WATCH_EVERY_MS = 60;
const WATCH_FOR_MS = 15_000;

async function physical(): Promise<{ x: number; y: number; width: number; scale: number }> {
  const [scale, outer, inner] = await Promise.all([
    scaleFactor(),
    invoke<{ x: number; y: number }>('plugin:window|outer_position'),
    invoke<{ width: number; height: number }>('plugin:window|inner_size'),
  ]);
  return { x: outer.x, y: outer.y, width: inner.width, scale };
}

/** Returns the function to call when a drag of the window starts. */
export function usePositionSaver(): () => void {
  const timers = useRef<{ watch: ReturnType<typeof setInterval> | null; save: ReturnType<typeof setTimeout> | null }>({ watch: null, save: null });
  const stop = useCallback(() => {
    if (timers.current.watch) clearInterval(timers.current.watch);
    if (timers.current.save) clearTimeout(timers.current.save);
    timers.current = { watch: null, save: null };
  }, []);
  useEffect(() => stop, [stop]);
  return useCallback(() => {
    stop();
    let last: { x: number; y: number } | null = null;
    const startedAt = Date.now();
    void physical()
      .then((p) => {
        last = { x: p.x, y: p.y };
        timers.current.watch = setInterval(() => {
          if (Date.now() - startedAt > WATCH_FOR_MS) {
            if (timers.current.watch) clearInterval(timers.current.watch);
            return;
          }
          void physical()
            .then((now) => {
              if (last && now.x === last.x && now.y === last.y) return;
              last = { x: now.x, y: now.y };
              if (timers.current.save) clearTimeout(timers.current.save);
              timers.current.save = setTimeout(() => {
                invokeQuiet('save_meeting_overlay_position', savedPosition({ x: now.x, y: now.y }, now.width, now.scale));
              }, POSITION_SAVE_DELAY_MS);
            })
            .catch(() => undefined);
        }, WATCH_EVERY_MS);
      })
      .catch(() => undefined);
  }, [stop]);
}
