import { useEffect, useRef, useState } from 'react';
import { registerToastHost, type Toast, type ToastColor } from '@/lib/toast';
import { track } from '@/analytics';
import { Button } from './Button';

const DEFAULT_MS: Record<ToastColor, number> = {
  critical: 10_000,
  warning: 9_000,
  positive: 4_000,
  neutral: 6_000,
};

interface Shown {
  slot: string;
  toast: Toast;
  color: ToastColor;
  message?: string;
  at: number;
}

function durationOf(t: Toast): number {
  return t.durationMs ?? DEFAULT_MS[t.color ?? 'neutral'];
}

function isTypingTarget(el: Element | null): boolean {
  if (!el) return false;
  return !!el.closest(
    'input, textarea, select, [contenteditable=""], [contenteditable="true"], [role="dialog"], [role="alertdialog"], dialog, [role="menu"], [role="listbox"]',
  );
}

let anon = 0;

/** The main shell's toast host: dedupe with a repeat count, per-colour durations, live regions. */
export function ToastHost() {
  const [shown, setShown] = useState<Shown[]>([]);
  const [assertive, setAssertive] = useState('');
  const [polite, setPolite] = useState('');
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const dedupe = useRef(new Map<string, { count: number; timer: ReturnType<typeof setTimeout> | null }>());

  useEffect(() => {
    const hide = (slot: string) => {
      const t = timers.current.get(slot);
      if (t) clearTimeout(t);
      timers.current.delete(slot);
      const d = dedupe.current.get(slot);
      if (d && d.timer === null) dedupe.current.delete(slot);
      setShown((list) => list.filter((s) => s.slot !== slot));
    };
    const show = (toast: Toast) => {
      const color = toast.color ?? 'neutral';
      const ms = durationOf(toast);
      let slot = toast.key;
      let message = toast.message;
      if (!slot && !toast.actions?.length) {
        slot = [color, toast.title ?? '', toast.message ?? ''].join('\u0000');
        const entry = dedupe.current.get(slot);
        if (entry) {
          entry.count += 1;
          message = `${toast.message ?? ''} \u00B7\u00D7${entry.count}`;
        } else {
          dedupe.current.set(slot, { count: 1, timer: null });
        }
        const e = dedupe.current.get(slot)!;
        if (e.timer) clearTimeout(e.timer);
        e.timer = ms > 0 ? setTimeout(() => dedupe.current.delete(slot!), ms + 200) : null;
      }
      if (!slot) slot = `toast-${(anon += 1)}`;
      const finalSlot = slot;
      setShown((list) => {
        const rest = list.filter((s) => s.slot !== finalSlot);
        return [...rest, { slot: finalSlot, toast, color, message, at: Date.now() }];
      });
      const text = [toast.title, message].filter(Boolean).join('. ');
      if (color === 'critical' || color === 'warning') setAssertive(text);
      else setPolite(text);
      const old = timers.current.get(finalSlot);
      if (old) clearTimeout(old);
      if (ms > 0) timers.current.set(finalSlot, setTimeout(() => hide(finalSlot), ms));
    };
    const unregister = registerToastHost({ show, hide });
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      if (isTypingTarget(document.activeElement)) return;
      setShown((list) => {
        if (list.length === 0) return list;
        const last = list[list.length - 1];
        const t = timers.current.get(last.slot);
        if (t) clearTimeout(t);
        return list.slice(0, -1);
      });
    };
    window.addEventListener('keydown', onKey);
    const allTimers = timers.current;
    return () => {
      unregister();
      window.removeEventListener('keydown', onKey);
      allTimers.forEach((t) => clearTimeout(t));
    };
  }, []);

  const close = (slot: string) => setShown((list) => list.filter((s) => s.slot !== slot));

  return (
    <>
      <div className="vt-toasts" data-placement="bottom-end">
        {shown.map(({ slot, toast, color, message }) => {
          const long = !!toast.title || (message ?? '').length > 32;
          const hasActions = !!toast.actions?.length;
          return (
            <div
              key={slot}
              role="status"
              className="vt-toast"
              data-app-toast={color}
              data-width={long ? 'long' : 'short'}
              data-layout={long && hasActions ? 'vertical' : 'horizontal'}
              onClick={hasActions ? undefined : () => close(slot)}
            >
              {toast.title ? <strong className="vt-toast-title">{toast.title}</strong> : null}
              {message ? <span className="vt-toast-message">{message}</span> : null}
              {toast.actions?.map((a) => (
                <Button
                  key={a.label}
                  variant="ghost"
                  size="small"
                  onClick={(e) => {
                    e.stopPropagation();
                    track('toast_action_clicked', { color });
                    close(slot);
                    a.onClick();
                  }}
                >
                  {a.label}
                </Button>
              ))}
            </div>
          );
        })}
      </div>
      <div className="vt-sr-only" aria-live="assertive" role="alert">
        {assertive}
      </div>
      <div className="vt-sr-only" aria-live="polite" role="status">
        {polite}
      </div>
    </>
  );
}
