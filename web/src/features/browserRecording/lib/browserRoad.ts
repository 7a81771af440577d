// The browser's road into a recording start: record in this page, or hand over to the desktop program.
import { RecordingError, type BrowserRoad } from '@/features/recording';
import { handOffRecording } from './handoff';
import { BrowserRecordingError, browserRecorder } from './recorder';

export const browserRoad: BrowserRoad = {
  record: async (client) => {
    try {
      await browserRecorder.start({ id: client.id, label: client.label });
    } catch (e) {
      // The start's own codes ("already_recording", "cancelled", "mic_denied", ...) go on unchanged.
      throw new RecordingError(e instanceof BrowserRecordingError ? e.code : 'failed');
    }
  },
  handOff: handOffRecording,
};
