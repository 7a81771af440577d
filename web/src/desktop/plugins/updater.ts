import { invoke, listenReady } from '../index';

export interface UpdateInfo {
  version: string;
  date?: string | null;
  body?: string | null;
  /** False when the program cannot install updates itself (its Linux builds): get it by hand. */
  installable?: boolean;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** Asks the update source; null when the running version is the newest. */
export function check(): Promise<UpdateInfo | null> {
  return invoke<UpdateInfo | null>('plugin:updater|check');
}

/** Downloads and verifies the package of the given version, reporting progress on the way. */
export async function download(version: string, onEvent: (e: DownloadEvent) => void): Promise<void> {
  const unlisten = await listenReady<DownloadEvent & { version?: string }>('updater://download', (e) => {
    if (!e || (e.version !== undefined && e.version !== version)) return;
    onEvent(e);
  });
  try {
    await invoke('plugin:updater|download', { version });
  } finally {
    unlisten();
  }
}

export function install(version: string): Promise<void> {
  return invoke<void>('plugin:updater|install', { version });
}
