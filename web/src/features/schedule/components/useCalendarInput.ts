// Keys, horizontal wheel gestures and touch swipes that move the calendar.
import { type RefObject, useEffect, useRef } from 'react';
import { type CalendarKey, WheelStepper, calendarKey, swipeStep } from '../lib/calendarNav';
import { useLatest } from '@/lib/useLatest';

interface Options {
  area: RefObject<HTMLElement | null>;
  dialogOpen: boolean;
  swipe: boolean;
  onKey: (k: CalendarKey) => void;
  onStep: (dir: -1 | 1) => void;
}

export function useCalendarInput({ area, dialogOpen, swipe, onKey, onStep }: Options): void {
  const latest = useLatest({ dialogOpen, swipe, onKey, onStep });
  const wheel = useRef(new WheelStepper());

  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      const k = calendarKey(e, latest.current.dialogOpen || !!document.querySelector('[role="dialog"], [role="alertdialog"]'));
      if (!k) return;
      e.preventDefault();
      latest.current.onKey(k);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [latest]);

  useEffect(() => {
    const el = area.current;
    if (!el) return;
    const onWheel = (e: WheelEvent) => {
      const dir = wheel.current.push(e.deltaX, e.deltaY, performance.now());
      if (dir) latest.current.onStep(dir);
    };
    let start: { x: number; y: number } | null = null;
    const onTouchStart = (e: TouchEvent) => {
      const onItem = (e.target as Element).closest('[data-testid="week-item"]');
      start = latest.current.swipe && e.touches.length === 1 && !onItem ? { x: e.touches[0].clientX, y: e.touches[0].clientY } : null;
    };
    const onTouchEnd = (e: TouchEvent) => {
      if (!start) return;
      const t = e.changedTouches[0];
      const dir = swipeStep(t.clientX - start.x, t.clientY - start.y);
      start = null;
      if (dir) latest.current.onStep(dir);
    };
    el.addEventListener('wheel', onWheel, { passive: true });
    el.addEventListener('touchstart', onTouchStart, { passive: true });
    el.addEventListener('touchend', onTouchEnd);
    return () => {
      el.removeEventListener('wheel', onWheel);
      el.removeEventListener('touchstart', onTouchStart);
      el.removeEventListener('touchend', onTouchEnd);
    };
  }, [area, latest]);
}
