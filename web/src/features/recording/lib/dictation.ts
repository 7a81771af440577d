// Speech capture through the program's on-device dictation.
import { invoke, isDesktopShell } from '@/desktop';

export interface SpeechCapture {
  prepare(): Promise<void>;
  start(): Promise<boolean>;
  stop(): Promise<string>;
}

export const dictationCapture: SpeechCapture = {
  async prepare() {
    if (isDesktopShell()) await invoke('dictation_prepare').catch(() => undefined);
  },
  async start() {
    if (!isDesktopShell()) return false;
    try {
      await invoke('dictation_start');
      return true;
    } catch {
      return false;
    }
  },
  async stop() {
    try {
      const t = await invoke<unknown>('dictation_stop');
      return typeof t === 'string' ? t : '';
    } catch {
      return '';
    }
  },
};
