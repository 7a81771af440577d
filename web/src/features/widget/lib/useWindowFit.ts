// Keeps the widget window the size of the pill and the open picker.
import { useEffect, useRef, useState, type RefObject } from 'react';
import { isDesktopShell } from '@/desktop';
import { logicalInnerSize, logicalOuterPosition, setLogicalPosition, setLogicalSize } from '@/desktop/plugins/window';
import { desiredWindowSize, WindowResizer, type PillWidthMode, type WindowOps } from './windowSize';

export const bridgeWindowOps: WindowOps = {
  innerSize: logicalInnerSize,
  outerPosition: logicalOuterPosition,
  setSize: setLogicalSize,
  setPosition: setLogicalPosition,
  sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
};

function useBoxSize(ref: RefObject<HTMLElement | null>, on: boolean): { width: number; height: number } {
  const [size, setSize] = useState({ width: 0, height: 0 });
  useEffect(() => {
    const el = ref.current;
    if (!on || !el) {
      setSize({ width: 0, height: 0 });
      return;
    }
    const read = () => setSize({ width: el.offsetWidth, height: el.offsetHeight });
    read();
    if (typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(read);
    ro.observe(el);
    return () => ro.disconnect();
  }, [ref, on]);
  return size;
}

/** Returns a counter that changes after each resize, for nudging a repaint. */
export function useWindowFit(pill: RefObject<HTMLElement | null>, picker: RefObject<HTMLElement | null>, mode: PillWidthMode, pickerOpen: boolean, ops: WindowOps = bridgeWindowOps): number {
  const pillBox = useBoxSize(pill, true);
  const pickerBox = useBoxSize(picker, pickerOpen);
  const [repaint, setRepaint] = useState(0);
  const resizer = useRef<WindowResizer | null>(null);
  resizer.current ??= new WindowResizer(ops, () => setRepaint((n) => n + 1));
  const size = desiredWindowSize({ pillWidth: pillBox.width, pillHeight: pillBox.height, mode, pickerOpen, pickerHeight: pickerBox.height });
  useEffect(() => {
    if (!isDesktopShell() || pillBox.height === 0) return;
    void resizer.current?.request(size);
  }, [size.width, size.height, pillBox.height]); // eslint-disable-line react-hooks/exhaustive-deps
  return repaint;
}
