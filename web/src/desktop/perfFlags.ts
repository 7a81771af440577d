// Perf flags: the program holds the truth inside the shell; the main window pushes the remote values.
import { invoke, invokeOr, listen } from './index';
import { isDesktopShell, isMainWindow } from './shell';
import { flagOn, PERF_FLAG_NAMES, refreshFlags, subscribeFlags } from '@/analytics/flags';

export type PerfFlagName = (typeof PERF_FLAG_NAMES)[number];
export type PerfFlagMap = Record<PerfFlagName, boolean>;

export function normalizePerfFlags(raw: unknown): PerfFlagMap {
  const src = raw && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  const out = {} as PerfFlagMap;
  for (const n of PERF_FLAG_NAMES) out[n] = src[n] === true;
  return out;
}

export function perfBits(map: PerfFlagMap): string {
  return PERF_FLAG_NAMES.map((n) => (map[n] ? '1' : '0')).join('');
}

/** Names that are on, without the prefix, sorted, comma-joined (for analytics). */
export function perfShortList(map: PerfFlagMap): string {
  return PERF_FLAG_NAMES.filter((n) => map[n])
    .map((n) => n.replace(/^vantor-perf-/, ''))
    .sort()
    .join(',');
}

let current: PerfFlagMap = normalizePerfFlags({});
let currentBits = perfBits(current);
let started = false;
const subs = new Set<() => void>();

function accept(raw: unknown): void {
  const map = normalizePerfFlags(raw);
  const bits = perfBits(map);
  if (bits === currentBits) return;
  current = map;
  currentBits = bits;
  subs.forEach((s) => s());
}

function start(): void {
  if (started || !isDesktopShell()) return;
  started = true;
  listen('vantor-perf-flags', accept);
  void invokeOr<unknown>('get_perf_flags', undefined, null).then((m) => {
    if (m) accept(m);
  });
}

/** The flag's value now; false until the program first answers. Outside the shell: feature flags. */
export function perfFlag(name: PerfFlagName): boolean {
  if (!isDesktopShell()) return flagOn(name);
  start();
  return current[name];
}

export function perfFlags(): PerfFlagMap {
  if (!isDesktopShell()) {
    const m = {} as PerfFlagMap;
    for (const n of PERF_FLAG_NAMES) m[n] = flagOn(n);
    return m;
  }
  start();
  return current;
}

export function subscribePerfFlags(cb: () => void): () => void {
  start();
  subs.add(cb);
  const unsubFlags = isDesktopShell() ? () => undefined : subscribeFlags(cb);
  return () => {
    subs.delete(cb);
    unsubFlags();
  };
}

/**
 * Main window: pushes the remote values of the eight flags to the program whenever they change,
 * and keeps the remote flags fresh. Returns the teardown.
 */
export function startPerfFlagPush(): () => void {
  if (!isDesktopShell() || !isMainWindow()) return () => undefined;
  let lastPushed: string | null = null;
  const push = () => {
    const map = {} as PerfFlagMap;
    for (const n of PERF_FLAG_NAMES) map[n] = flagOn(n);
    const bits = perfBits(map);
    if (bits === lastPushed) return;
    lastPushed = bits;
    invoke('set_perf_flags', { flags: map }).catch(() => {
      lastPushed = null;
    });
  };
  push();
  const unsub = subscribeFlags(push);
  const refresh = () => void refreshFlags();
  const timer = setInterval(refresh, 300_000);
  const onVisible = () => {
    if (document.visibilityState === 'visible') refresh();
  };
  window.addEventListener('focus', refresh);
  document.addEventListener('visibilitychange', onVisible);
  return () => {
    unsub();
    clearInterval(timer);
    window.removeEventListener('focus', refresh);
    document.removeEventListener('visibilitychange', onVisible);
  };
}

export function resetPerfFlagsForTests(): void {
  current = normalizePerfFlags({});
  currentBits = perfBits(current);
  started = false;
  subs.clear();
}
