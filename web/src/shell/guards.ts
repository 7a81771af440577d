// Window-wide guards and markers every shell installs.
import { isDesktopShell } from '@/desktop/shell';

function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest('input, textarea, select, [contenteditable=""], [contenteditable="true"]')) return true;
  return (target as HTMLElement).isContentEditable === true;
}

/** Dropped files never replace the page; inside the program, no context menu and no Backspace-back. */
export function installInputGuards(): () => void {
  const cancel = (e: Event) => e.preventDefault();
  const onContext = (e: Event) => e.preventDefault();
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Backspace' && !isEditable(e.target)) e.preventDefault();
  };
  window.addEventListener('dragover', cancel);
  window.addEventListener('drop', cancel);
  const desktop = isDesktopShell();
  if (desktop) {
    window.addEventListener('contextmenu', onContext, true);
    window.addEventListener('keydown', onKey, true);
  }
  return () => {
    window.removeEventListener('dragover', cancel);
    window.removeEventListener('drop', cancel);
    if (desktop) {
      window.removeEventListener('contextmenu', onContext, true);
      window.removeEventListener('keydown', onKey, true);
    }
  };
}

/** "data-scrolling" on whatever scrolls, removed 700 ms after its last scroll event. */
export function installScrollMarker(): () => void {
  const timers = new Map<Element, ReturnType<typeof setTimeout>>();
  const onScroll = (e: Event) => {
    const el = e.target instanceof Element ? e.target : document.documentElement;
    el.setAttribute('data-scrolling', '');
    const old = timers.get(el);
    if (old) clearTimeout(old);
    timers.set(
      el,
      setTimeout(() => {
        el.removeAttribute('data-scrolling');
        timers.delete(el);
      }, 700),
    );
  };
  document.addEventListener('scroll', onScroll, { capture: true, passive: true });
  return () => {
    document.removeEventListener('scroll', onScroll, { capture: true });
    timers.forEach((t, el) => {
      clearTimeout(t);
      el.removeAttribute('data-scrolling');
    });
    timers.clear();
  };
}

/** "data-idle-hidden" while the idle-surfaces perf flag is on and the page is hidden. */
export function installIdleMarker(flagOn: () => boolean, subscribe: (cb: () => void) => () => void): () => void {
  const update = () => {
    const root = document.documentElement;
    if (flagOn() && document.visibilityState === 'hidden') root.setAttribute('data-idle-hidden', '');
    else root.removeAttribute('data-idle-hidden');
  };
  update();
  document.addEventListener('visibilitychange', update);
  const unsub = subscribe(update);
  return () => {
    document.removeEventListener('visibilitychange', update);
    unsub();
  };
}
