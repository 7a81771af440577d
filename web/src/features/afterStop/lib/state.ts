// Every window's copy of the program's after-stop flow, and the reports pages send back to it.
import { invoke, invokeOr, isDesktopShell, listen } from '@/desktop';
import { familyOfPath } from '@/features/recording';

export const PHASES = [
  'live', 'saving', 'waiting', 'saved', 'failed', 'background', 'savedLocal', 'askClient', 'attention',
  'reflectAsk', 'reflecting', 'reflectSaved', 'hidden',
] as const;
export type Phase = (typeof PHASES)[number];

export interface AfterStopState {
  phase: Phase;
  family: string | null;
  sinceMs: number;
  reflect: boolean;
  queued: boolean;
  deleted: boolean;
  wait: 'offline' | 'signedOut' | null;
  rev: number;
}

export const DEFAULT_AFTER_STOP: AfterStopState = Object.freeze({
  phase: 'hidden', family: null, sinceMs: 0, reflect: false, queued: false, deleted: false, wait: null, rev: 0,
}) as AfterStopState;

const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

export function normalizeAfterStop(payload: unknown): AfterStopState | null {
  if (!payload || typeof payload !== 'object' || Array.isArray(payload)) return null;
  const p = payload as Record<string, unknown>;
  if (typeof p.phase !== 'string' || !(PHASES as readonly string[]).includes(p.phase)) return null;
  return {
    phase: p.phase as Phase,
    family: typeof p.family === 'string' && p.family !== '' ? p.family : null,
    sinceMs: num(p.sinceMs),
    reflect: p.reflect === true,
    queued: p.queued === true,
    deleted: p.deleted === true,
    wait: p.wait === 'offline' || p.wait === 'signedOut' ? p.wait : null,
    rev: num(p.rev),
  };
}

/** Copies only move forward: an event and an answer that cross cannot take a window back. */
export function mergeAfterStop(current: AfterStopState, incoming: unknown): AfterStopState {
  const next = normalizeAfterStop(incoming);
  return next && next.rev > current.rev ? next : current;
}

export type DisplayForm = 'saving' | 'saved' | 'background' | 'savedLocal' | 'attention' | 'waitingSignedOut' | 'waitingOffline';

export function displayForm(s: AfterStopState): { form: DisplayForm; uploadFailed: boolean } | null {
  switch (s.phase) {
    case 'saving':
    case 'saved':
    case 'background':
    case 'savedLocal':
    case 'attention':
      return { form: s.phase, uploadFailed: false };
    case 'waiting':
      return { form: s.wait === 'signedOut' ? 'waitingSignedOut' : 'waitingOffline', uploadFailed: false };
    case 'failed':
      return { form: 'saved', uploadFailed: true };
    default:
      return null;
  }
}

export function overlayActive(s: AfterStopState): boolean {
  return displayForm(s) !== null || ['askClient', 'reflectAsk', 'reflecting', 'reflectSaved'].includes(s.phase);
}

/** Follows the flow: events first, then one read; outside the program it stays at the default. */
export function subscribeAfterStop(cb: (s: AfterStopState) => void): () => void {
  if (!isDesktopShell()) return () => undefined;
  let current = DEFAULT_AFTER_STOP;
  let live = true;
  const take = (payload: unknown) => {
    if (!live) return;
    const next = mergeAfterStop(current, payload);
    if (next !== current) {
      current = next;
      cb(current);
    }
  };
  const stop = listen<unknown>('vantor-after-stop', take);
  void invokeOr<unknown>('after_stop_get', undefined, null).then(take);
  return () => {
    live = false;
    stop();
  };
}

export type UploadOutcome = 'saved' | 'failed' | 'attention' | 'cancelled' | 'offline' | 'signedOut' | 'resumed';
export type AfterStopReport = { type: string } & Record<string, unknown>;

export async function sendAfterStopReport(report: AfterStopReport, generation?: number): Promise<void> {
  if (!isDesktopShell()) return;
  const args: Record<string, unknown> = { report };
  if (typeof generation === 'number') args.generation = generation;
  await invoke('after_stop_report', args).catch(() => undefined);
}

export async function reportAssigned(path: string): Promise<void> {
  const family = familyOfPath(path);
  if (family) await sendAfterStopReport({ type: 'assigned', family });
}

export async function reportUpload(path: string, outcome: UploadOutcome): Promise<void> {
  const family = familyOfPath(path);
  if (family) await sendAfterStopReport({ type: 'upload', family, outcome });
}

export type ConnectivityKind = 'offline' | 'online' | 'signedOut' | 'signedIn';

/** The outcome a connectivity change means for the flow in its current state, or null. */
export function connectivityOutcome(s: AfterStopState, kind: ConnectivityKind): UploadOutcome | null {
  if (!s.family || !['saving', 'background', 'waiting'].includes(s.phase)) return null;
  if (kind === 'offline') return 'offline';
  if (kind === 'signedOut') return 'signedOut';
  if (s.phase !== 'waiting') return null;
  if (kind === 'online' && s.wait === 'offline') return 'resumed';
  if (kind === 'signedIn' && s.wait === 'signedOut') return 'resumed';
  return null;
}

export async function reportConnectivity(kind: ConnectivityKind): Promise<void> {
  if (!isDesktopShell()) return;
  const s = normalizeAfterStop(await invokeOr<unknown>('after_stop_get', undefined, null));
  if (!s) return;
  const outcome = connectivityOutcome(s, kind);
  if (outcome && s.family) await sendAfterStopReport({ type: 'upload', family: s.family, outcome });
}
