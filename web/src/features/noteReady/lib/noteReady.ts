// Note-ready alerts: told once per session, by a system notification or a toast; how a session was
// opened is remembered for the page that opens it.
import { invoke, invokeQuiet, listen } from '@/desktop';
import { track } from '@/analytics';
import { readJson, readLocal, readSession, removeLocal, writeLocal, writeSession } from '@/lib/storage';
import { type Toast, assistantHostsToasts, hideToast, showToast } from '@/lib/toast';

export const ENABLED_KEY = 'vantor:note-ready-notify-enabled';
export const NOTIFIED_KEY = 'vantor:note-ready-notified';
export const ANCHORS_KEY = 'vantor:note-wait-anchors';
export const OPENED_VIA_PREFIX = 'vantor:note-opened-via-notif:';
export const NOTIFIED_KEEP = 500;
export const ANCHOR_MAX_AGE_MS = 604_800_000;
export const SIMPLE_TOAST_MS = 12_000;
export const NOTE_READY_GROUP = 'note-ready';
export const NUDGE_DISMISSALS_KEY = 'vantor:vaxo-nudge-dismissals';

export function isEnabled(): boolean {
  return readLocal(ENABLED_KEY) !== 'false';
}

export function setEnabled(on: boolean): void {
  writeLocal(ENABLED_KEY, on ? 'true' : 'false');
}

function notifiedList(): string[] {
  const raw = readJson<unknown>(NOTIFIED_KEY);
  return Array.isArray(raw) ? raw.filter((x): x is string => typeof x === 'string') : [];
}

export function wasNotified(id: string): boolean {
  return notifiedList().includes(id);
}

/** Adds ids, keeping only the newest 500. */
export function markNotified(ids: string[]): void {
  const fresh = ids.filter((x) => typeof x === 'string' && x);
  const list = [...notifiedList().filter((x) => !fresh.includes(x)), ...fresh];
  writeLocal(NOTIFIED_KEY, JSON.stringify(list.slice(-NOTIFIED_KEEP)));
}

// --- waiting anchors and the way a session was opened ---------------------------------------------

function anchors(now: number): Record<string, number> {
  const raw = readJson<Record<string, unknown>>(ANCHORS_KEY);
  const out: Record<string, number> = {};
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return out;
  for (const [k, v] of Object.entries(raw)) {
    if (typeof v === 'number' && Number.isFinite(v) && now - v <= ANCHOR_MAX_AGE_MS) out[k] = v;
  }
  return out;
}

export function setWaitAnchor(sessionId: string, atMs: number, now: number = Date.now()): void {
  const a = anchors(now);
  a[sessionId] = atMs;
  writeLocal(ANCHORS_KEY, JSON.stringify(a));
}

/** The time the therapist began waiting for this note; read once. */
export function takeWaitAnchor(sessionId: string, now: number = Date.now()): number | null {
  const raw = readJson<Record<string, unknown>>(ANCHORS_KEY);
  const v = raw && typeof raw === 'object' ? raw[sessionId] : undefined;
  if (v === undefined) return null;
  const a = anchors(now);
  delete a[sessionId];
  if (Object.keys(a).length === 0) removeLocal(ANCHORS_KEY);
  else writeLocal(ANCHORS_KEY, JSON.stringify(a));
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

export function markOpenedViaNotification(sessionId: string): void {
  writeSession(OPENED_VIA_PREFIX + sessionId, '1');
}

export function takeOpenedViaNotification(sessionId: string): boolean {
  const v = readSession(OPENED_VIA_PREFIX + sessionId);
  if (v === null) return false;
  try {
    window.sessionStorage.removeItem(OPENED_VIA_PREFIX + sessionId);
  } catch {
    /* dropped */
  }
  return v === '1';
}

export interface OpenEntry {
  entry: string;
  follows: boolean;
}
const entries = new Map<string, OpenEntry>();

export function recordEntry(sessionId: string, entry: string, follows = false): void {
  entries.set(sessionId, { entry, follows });
}

export function takeEntry(sessionId: string): OpenEntry {
  const e = entries.get(sessionId);
  entries.delete(sessionId);
  return e ?? { entry: 'direct', follows: false };
}

// --- alerts ------------------------------------------------------------------------------------------

export interface NoteReadyTexts {
  notificationTitle: string;
  notificationBody: string;
  toastTitle: string;
  open: string;
  readyFor: (name: string) => string;
  groupTitle: (count: number) => string;
  show: string;
}

export interface NoteReadyRef {
  sessionId: string;
  telemetrySessionId: string;
}

/** A system notification when permission is granted; false when none was shown (or outside the program). */
export async function sendSystemNotification(n: { title: string; body: string; extra: Record<string, string> }): Promise<boolean> {
  try {
    const granted = await invoke<boolean>('plugin:notification|is_permission_granted');
    if (granted !== true) return false;
    await invoke('plugin:notification|notify', n);
    return true;
  } catch {
    return false;
  }
}

/** A system notification when alerts are on, the session is new and permission is granted. */
export async function notifySystem(ref: NoteReadyRef, texts: NoteReadyTexts): Promise<boolean> {
  if (!isEnabled() || wasNotified(ref.sessionId)) return false;
  const shown = await sendSystemNotification({
    title: texts.notificationTitle,
    body: texts.notificationBody,
    extra: { sessionId: ref.sessionId, telemetrySessionId: ref.telemetrySessionId },
  });
  if (!shown) return false;
  markNotified([ref.sessionId]);
  track('note_ready_notification_shown', { telemetry_session_id: ref.telemetrySessionId });
  return true;
}

/** "Anna Maria Petrova" → "Anna P." */
export function shortName(name: string): string {
  const parts = name.trim().split(/\s+/).filter(Boolean);
  if (parts.length <= 1) return parts[0] ?? '';
  return `${parts[0]} ${Array.from(parts[parts.length - 1])[0]}.`;
}

export interface ToastDetails {
  clientName?: string;
  countsText?: string;
  dayText?: string;
}

/** The assistant's nudges hold back after the therapist waves a ready strip away. */
export function recordNudgeDismissal(): void {
  const n = Number(readLocal(NUDGE_DISMISSALS_KEY));
  writeLocal(NUDGE_DISMISSALS_KEY, String((Number.isFinite(n) && n > 0 ? Math.floor(n) : 0) + 1));
}

// Assistant-styled note-ready toasts still waiting to be handled, in the order they came; the
// group entry shows their number and "Show" lays them out one by one again.
const pendingGroup = new Map<string, Toast>();
/** The ones of them folded into the group entry now (the rest were laid out by "Show"). */
const folded = new Set<string>();

/** Test helper: forget the grouped toasts. */
export function resetNoteReadyGroupForTests(): void {
  pendingGroup.clear();
  folded.clear();
}

function showGroupedSeparately(): void {
  const all = [...folded].map((id) => pendingGroup.get(id)!);
  folded.clear();
  for (const t of all) hideToast(t.key!);
  for (const t of all) showToast({ ...t, merge: undefined });
}

export function showNoteReadyToast(ref: NoteReadyRef, open: (sessionId: string) => void, texts: NoteReadyTexts, details?: ToastDetails): boolean {
  if (!isEnabled() || wasNotified(ref.sessionId)) return false;
  const hasCounts = !!(details?.countsText && details.clientName);
  const forget = () => {
    pendingGroup.delete(ref.sessionId);
    folded.delete(ref.sessionId);
  };
  const onOpen = () => {
    forget();
    markOpenedViaNotification(ref.sessionId);
    recordEntry(ref.sessionId, 'ready_strip', hasCounts);
    open(ref.sessionId);
  };
  const key = `note-ready:${ref.sessionId}`;
  if (assistantHostsToasts()) {
    const name = details?.clientName ? shortName(details.clientName) : (details?.dayText ?? texts.toastTitle);
    const toast: Toast = {
      key,
      title: hasCounts ? texts.readyFor(shortName(details!.clientName!)) : texts.toastTitle,
      message: hasCounts ? details!.countsText : details?.dayText,
      color: 'positive',
      icon: 'check',
      glyph: 'check',
      durationMs: 0,
      required: true,
      actions: [{ label: texts.open, onClick: onOpen }],
      onDismiss: () => {
        forget();
        if (hasCounts) recordNudgeDismissal();
      },
    };
    pendingGroup.set(ref.sessionId, toast);
    folded.add(ref.sessionId);
    showToast({
      ...toast,
      merge: {
        group: NOTE_READY_GROUP,
        name,
        summary: (names) => ({ title: texts.groupTitle(folded.size), message: names.join(', ') }),
        action: { label: texts.show, onClick: showGroupedSeparately },
      },
    });
  } else {
    showToast({ key, title: texts.toastTitle, color: 'positive', durationMs: SIMPLE_TOAST_MS, actions: [{ label: texts.open, onClick: onOpen }] });
  }
  markNotified([ref.sessionId]);
  track('note_ready_toast_shown', { telemetry_session_id: ref.telemetrySessionId });
  return true;
}

/** Clicks on note-ready notifications raise the main window and open the note or the recap. */
export function listenForClicks(open: (sessionId: string, kind: 'note' | 'recap') => void): () => void {
  invokeQuiet('plugin:notification|register_listener', { event: 'actionPerformed' });
  return listen<{ extra?: Record<string, unknown> }>('notification://action-performed', (payload) => {
    const extra = payload?.extra;
    const sessionId = typeof extra?.sessionId === 'string' ? extra.sessionId : null;
    if (!sessionId) return;
    const kind = extra?.recap === 'client' ? 'recap' : 'note';
    if (kind === 'recap') track('recap_prompt_accepted', { channel: 'os_notification' });
    if (kind === 'note') {
      track('note_ready_notification_clicked', { telemetry_session_id: String(extra?.telemetrySessionId ?? '') });
      markOpenedViaNotification(sessionId);
      recordEntry(sessionId, 'notification');
    }
    invoke('reveal_main_window', {})
      .catch(() => undefined)
      .finally(() => open(sessionId, kind));
  });
}
