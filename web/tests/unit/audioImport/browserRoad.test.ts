import { describe, expect, it } from 'vitest';
import { browserRoad } from '@/features/browserRecording';
import { RecordingError } from '@/features/recording';

describe('browser road', () => {
  it("a browser without microphone capture fails the start as a recording error with the recorder's code", async () => {
    // jsdom has neither getUserMedia nor audio worklets.
    const failure = await browserRoad.record({ id: 'c1', label: 'A', avatar: '' }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(RecordingError);
    expect((failure as RecordingError).code).toBe('unsupported');
  });
});
