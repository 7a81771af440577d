// The program's on-device dictation behind the push-to-talk adapter.
import { invoke } from '@/desktop';
import type { SpeechAdapter } from './pushToTalk';

export const desktopSpeech: SpeechAdapter = {
  async start() {
    await invoke('dictation_start');
  },
  async stop(discarded) {
    const text = await invoke<unknown>('dictation_stop');
    return discarded || typeof text !== 'string' ? '' : text;
  },
};
