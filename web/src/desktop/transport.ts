// The injected transport the desktop program provides to each of its web views.
// Outside the program it is absent and every desktop feature stays off.

export type IpcArgs = Record<string, unknown> | Uint8Array | ArrayBuffer | undefined;
export type Unlisten = () => void;
export interface IpcEvent<T = unknown> {
  event: string;
  payload: T;
  /** Label of the window that emitted it, or "" for the program itself. */
  source?: string;
}

export interface IpcTransport {
  /** Label of the window this page runs in ("main", "tray", "widget", ...). */
  readonly label: string;
  invoke(cmd: string, args?: IpcArgs, headers?: Record<string, string>): Promise<unknown>;
  listen(event: string, cb: (e: IpcEvent) => void): Unlisten | Promise<Unlisten>;
  emit(event: string, payload?: unknown, target?: { label: string }): Promise<void> | void;
}

declare global {
  interface Window {
    __VANTOR_IPC__?: IpcTransport;
  }
}

export function getTransport(): IpcTransport | null {
  if (typeof window === 'undefined') return null;
  const t = window.__VANTOR_IPC__;
  if (!t || typeof t.invoke !== 'function' || typeof t.listen !== 'function') return null;
  return t;
}
