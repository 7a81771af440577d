// One toast service per page. Requests made before a host registers are replayed on registration.
import { track } from '@/analytics';

export type ToastColor = 'critical' | 'warning' | 'positive' | 'neutral';
export interface ToastAction {
  label: string;
  onClick: () => void;
}
/** Toasts of one group fold into a single entry where the host supports it. */
export interface ToastMerge {
  group: string;
  name: string;
  summary: (names: string[]) => { title: string; message?: string };
  action?: ToastAction;
}
export interface Toast {
  key?: string;
  title?: string;
  message?: string;
  body?: unknown;
  color?: ToastColor;
  icon?: string;
  durationMs?: number;
  actions?: ToastAction[];
  loader?: boolean;
  /** Upload progress in percent, -1 while unknown; the assistant's stack draws it. */
  progress?: number;
  /** Time estimate under a progress toast on the assistant's stack. */
  eta?: string;
  glyph?: string;
  /** Stays until the user handles it. */
  required?: boolean;
  merge?: ToastMerge;
  onDismiss?: () => void;
  news?: boolean;
  vaxoSkip?: boolean;
}

export interface ToastHost {
  show(toast: Toast): void;
  hide(key: string): void;
}

interface HistoryEntry {
  title?: string;
  message?: string;
  color: ToastColor;
  at: number;
}

type Queued = { kind: 'show'; toast: Toast } | { kind: 'hide'; key: string };

let host: ToastHost | null = null;
let assistantStack: (ToastHost & { active: () => boolean }) | null = null;
const queue: Queued[] = [];
const history: HistoryEntry[] = [];
const historyListeners = new Set<() => void>();

export function registerToastHost(h: ToastHost): () => void {
  host = h;
  for (const q of queue.splice(0)) {
    if (q.kind === 'show') h.show(q.toast);
    else h.hide(q.key);
  }
  return () => {
    if (host === h) host = null;
  };
}

export function registerAssistantToasts(stack: ToastHost & { active: () => boolean }): () => void {
  assistantStack = stack;
  return () => {
    if (assistantStack === stack) assistantStack = null;
  };
}

/** Whether the assistant's stack hosts toasts now (it then gets Retry actions and critical colours). */
export function assistantHostsToasts(): boolean {
  return !!assistantStack && assistantStack.active();
}

function record(toast: Toast): void {
  if (toast.body !== undefined || toast.loader) return;
  const color = toast.color ?? 'neutral';
  history.unshift({ title: toast.title, message: toast.message, color, at: Date.now() });
  history.length = Math.min(history.length, 30);
  historyListeners.forEach((l) => l());
  track('toast_shown', { color, has_actions: !!toast.actions?.length });
}

export function toastHistory(): readonly HistoryEntry[] {
  return history;
}

export function onToastHistory(cb: () => void): () => void {
  historyListeners.add(cb);
  return () => historyListeners.delete(cb);
}

/** Shows on the host directly, skipping the assistant routing. */
export function showToastDirect(toast: Toast): void {
  if (host) host.show(toast);
  else queue.push({ kind: 'show', toast });
}

/** A toast taken back from a strip that went away: to another strip when one hosts, else the page's host. */
export function handOffToast(toast: Toast): void {
  if (assistantHostsToasts()) assistantStack!.show(toast);
  else showToastDirect(toast);
}

export function showToast(toast: Toast): void {
  record(toast);
  if (assistantHostsToasts()) {
    assistantStack!.show(toast);
    return;
  }
  if (toast.news) return;
  showToastDirect(toast);
}

export function hideToast(key: string): void {
  if (assistantHostsToasts()) assistantStack!.hide(key);
  if (host) host.hide(key);
  else queue.push({ kind: 'hide', key });
}

/** Test helper: forget the host, queue and history. */
export function resetToastsForTests(): void {
  host = null;
  assistantStack = null;
  queue.length = 0;
  history.length = 0;
}
