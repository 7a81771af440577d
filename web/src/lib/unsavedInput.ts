// The question before a browser tab unloads while typed text would be lost.
import { isDesktopShell } from '@/desktop/shell';

let unsavedGuardOff = false;

/** Code that navigates the tab away itself switches the unsaved-input question off for good. */
export function disableUnsavedInputGuard(): void {
  unsavedGuardOff = true;
}

function isTextField(el: Element): boolean {
  if (el instanceof HTMLTextAreaElement) return true;
  if (el instanceof HTMLInputElement) {
    if (el.getAttribute('role') === 'combobox') return false;
    const t = (el.getAttribute('type') ?? '').toLowerCase();
    return ['', 'text', 'email', 'tel', 'url', 'number'].includes(t);
  }
  return (el as HTMLElement).isContentEditable === true;
}

function fieldText(el: Element): string {
  if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) return el.value;
  return el.textContent ?? '';
}

/** In an ordinary browser only: asks before the tab unloads when typed text would be lost. */
export function installUnsavedInputGuard(): () => void {
  if (isDesktopShell()) return () => undefined;
  let lastField: Element | null = null;
  const dialogs = new Set<Element>();
  const onInput = (e: Event) => {
    const t = e.target;
    if (!(t instanceof Element) || !isTextField(t)) return;
    lastField = t;
    const dlg = t.closest('[role="dialog"], [role="alertdialog"]');
    if (dlg) dialogs.add(dlg);
  };
  const holdsText = (el: Element | null) =>
    !!el && el.isConnected && !(el as HTMLInputElement).disabled && fieldText(el).trim() !== '';
  const onBeforeUnload = (e: BeforeUnloadEvent) => {
    if (unsavedGuardOff) return;
    let ask = holdsText(lastField);
    for (const d of dialogs) {
      if (!d.isConnected) continue;
      d.querySelectorAll('input, textarea, [contenteditable]').forEach((f) => {
        if (isTextField(f) && holdsText(f)) ask = true;
      });
    }
    if (ask) e.preventDefault();
  };
  document.addEventListener('input', onInput, true);
  window.addEventListener('beforeunload', onBeforeUnload);
  return () => {
    document.removeEventListener('input', onInput, true);
    window.removeEventListener('beforeunload', onBeforeUnload);
  };
}
