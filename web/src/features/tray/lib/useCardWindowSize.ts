// Keeps the panel window wrapped around its card: on every change of the card's height and on focus.
import { useEffect, type RefObject } from 'react';
import { isDesktopShell } from '@/desktop';
import { setLogicalSize } from '@/desktop/plugins/window';
import { panelWindowSize } from './panelState';

export function useCardWindowSize(card: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const el = card.current;
    if (!el || !isDesktopShell()) return;
    let last = -1;
    const fit = (force: boolean) => {
      const h = el.getBoundingClientRect().height;
      if (!force && Math.ceil(h) === last) return;
      last = Math.ceil(h);
      setLogicalSize(panelWindowSize(h)).catch(() => undefined);
    };
    const ro = typeof ResizeObserver === 'function' ? new ResizeObserver(() => fit(false)) : null;
    ro?.observe(el);
    const onFocus = () => fit(true);
    window.addEventListener('focus', onFocus);
    fit(true);
    return () => {
      ro?.disconnect();
      window.removeEventListener('focus', onFocus);
    };
  }, [card]);
}
