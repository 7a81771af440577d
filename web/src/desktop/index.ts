// The one way the front end talks to the desktop program: commands, events and plugin interfaces.
import { getTransport, type IpcArgs, type IpcEvent, type Unlisten } from './transport';

export { isDesktopShell, isDesktop, isMainWindow, windowLabel, appPlatform, dictationFlag } from './shell';
export type { IpcEvent } from './transport';

export class DesktopError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'DesktopError';
  }
}

/** The text of a command failure; callers test it by substring. */
export function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  try {
    return JSON.stringify(e);
  } catch {
    return String(e);
  }
}

export async function invoke<T = unknown>(
  cmd: string,
  args?: IpcArgs,
  headers?: Record<string, string>,
): Promise<T> {
  const t = getTransport();
  if (!t) throw new DesktopError('not_in_desktop');
  try {
    return (await t.invoke(cmd, args, headers)) as T;
  } catch (e) {
    throw new DesktopError(errorText(e));
  }
}

/** Read paths never surface command errors: the fallback stands in for any failure. */
export async function invokeOr<T>(cmd: string, args: IpcArgs, fallback: T): Promise<T> {
  try {
    const v = await invoke<T>(cmd, args);
    return v === undefined ? fallback : v;
  } catch {
    return fallback;
  }
}

/** Informing calls: failures are ignored. */
export function invokeQuiet(cmd: string, args?: IpcArgs): void {
  invoke(cmd, args).catch(() => undefined);
}

const RETRY_DELAYS = [0, 50, 250];

/** Unregistering can throw while a window closes; retry a few times, then give up. */
function guardedUnlisten(raw: Unlisten): Unlisten {
  return () => {
    const attempt = (i: number) => {
      try {
        raw();
      } catch {
        if (i < RETRY_DELAYS.length) setTimeout(() => attempt(i + 1), RETRY_DELAYS[i]);
      }
    };
    attempt(0);
  };
}

/**
 * Listens to a desktop event. The returned function may be called before the registration
 * completes: the late registration is then removed at once.
 */
export function listen<T = unknown>(event: string, cb: (payload: T, e: IpcEvent<T>) => void): Unlisten {
  const t = getTransport();
  if (!t) return () => undefined;
  let stopped = false;
  let remove: Unlisten | null = null;
  const handler = (e: IpcEvent) => {
    if (!stopped) cb(e.payload as T, e as IpcEvent<T>);
  };
  Promise.resolve()
    .then(() => t.listen(event, handler))
    .then((u) => {
      const guarded = guardedUnlisten(u);
      if (stopped) guarded();
      else remove = guarded;
    })
    .catch(() => undefined);
  return () => {
    if (stopped) return;
    stopped = true;
    remove?.();
  };
}

/** Like listen, but resolves once the registration is in place (for calls whose events follow at once). */
export async function listenReady<T = unknown>(event: string, cb: (payload: T) => void): Promise<Unlisten> {
  const t = getTransport();
  if (!t) return () => undefined;
  const u = await t.listen(event, (e) => cb(e.payload as T));
  return guardedUnlisten(u);
}

/** Emits to every window, or to one window when a target label is given. Failures are discarded. */
export async function emit(event: string, payload?: unknown, target?: { label: string }): Promise<void> {
  const t = getTransport();
  if (!t) return;
  try {
    await t.emit(event, payload, target);
  } catch {
    /* emit errors are discarded */
  }
}
