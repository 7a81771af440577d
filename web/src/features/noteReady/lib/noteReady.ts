// Note-ready alerts: told once per session, by a system notification or a toast; how a session was
// opened is remembered for the page that opens it.
import { invoke, invokeQuiet, listen } from '../../../desktop';
import { track } from '../../../analytics';
import { readJson, readLocal, readSession, removeLocal, writeLocal, writeSession } from '../../../lib/storage';
import { assistantHostsToasts, showToast } from '../../../lib/toast';

export const ENABLED_KEY = 'vantor:note-ready-notify-enabled';
export const NOTIFIED_KEY = 'vantor:note-ready-notified';
export const ANCHORS_KEY = 'vantor:note-wait-anchors';
export const OPENED_VIA_PREFIX = 'vantor:note-opened-via-notif:';
export const NOTIFIED_KEEP = 500;
export const ANCHOR_MAX_AGE_MS = 604_800_000;
export const SIMPLE_TOAST_MS = 12_000;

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
}

export interface NoteReadyRef {
  sessionId: string;
  telemetrySessionId: string;
}

/** A system notification when alerts are on, the session is new and permission is granted. */
export async function notifySystem(ref: NoteReadyRef, texts: NoteReadyTexts): Promise<boolean> {
  if (!isEnabled() || wasNotified(ref.sessionId)) return false;
  try {
    const granted = await invoke<boolean>('plugin:notification|is_permission_granted');
    if (granted !== true) return false;
    await invoke('plugin:notification|notify', {
      title: texts.notificationTitle,
      body: texts.notificationBody,
      extra: { sessionId: ref.sessionId, telemetrySessionId: ref.telemetrySessionId },
    });
  } catch {
    return false;
  }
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

export function showNoteReadyToast(ref: NoteReadyRef, open: (sessionId: string) => void, texts: NoteReadyTexts, details?: ToastDetails): boolean {
  if (!isEnabled() || wasNotified(ref.sessionId)) return false;
  const hasCounts = !!(details?.countsText && details.clientName);
  const onOpen = () => {
    markOpenedViaNotification(ref.sessionId);
    recordEntry(ref.sessionId, 'ready_strip', hasCounts);
    open(ref.sessionId);
  };
  const key = `note-ready:${ref.sessionId}`;
  if (assistantHostsToasts()) {
    showToast({
      key,
      title: hasCounts ? texts.readyFor(shortName(details!.clientName!)) : texts.toastTitle,
      message: hasCounts ? details!.countsText : details?.dayText,
      color: 'positive',
      icon: 'check',
      durationMs: 0,
      actions: [{ label: texts.open, onClick: onOpen }],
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
