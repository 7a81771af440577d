// Radix hands focus back only to a Trigger of its own; a dialog opened from state (a button's
// handler, a toast, a shortcut) would leave focus on the page body when it closes. These handlers
// remember what had focus as the content opened and give it back on close; when that element is
// gone (a toast's button that opened the dialog), an optional fallback takes it instead.
import { useRef } from 'react';

type FocusEvent = Event;

export type FocusFallback = () => HTMLElement | null | undefined;

export function useReturnFocus(own: { onOpenAutoFocus?: (e: FocusEvent) => void; onCloseAutoFocus?: (e: FocusEvent) => void }, fallback?: FocusFallback) {
  const opener = useRef<HTMLElement | null>(null);
  return {
    onOpenAutoFocus: (e: FocusEvent) => {
      // Still the element that opened it: the content moves focus in only after this event.
      const el = document.activeElement;
      opener.current = el instanceof HTMLElement && el !== document.body ? el : null;
      own.onOpenAutoFocus?.(e);
    },
    onCloseAutoFocus: (e: FocusEvent) => {
      own.onCloseAutoFocus?.(e);
      const el = opener.current;
      opener.current = null;
      // A caller's own choice wins; a Trigger (or nothing) is left to Radix when the opener is gone.
      if (e.defaultPrevented) return;
      const target = el?.isConnected ? el : fallback?.();
      if (!target?.isConnected) return;
      e.preventDefault();
      target.focus();
    },
  };
}
