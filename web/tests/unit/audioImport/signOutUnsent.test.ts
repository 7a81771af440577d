import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { RecordingMeta } from '@/features/browserRecording/lib/recordingDb';

const unsent: RecordingMeta[] = [];
const discarded: string[] = [];
vi.mock('@/features/browserRecording/lib/recorder', () => ({
  // The current page's recording counts as held: the question is about the others.
  listUnsentRecordings: async (_userId: string, current: string | null) => (current === null ? [...unsent] : []),
  discardRecording: async (id: string) => void discarded.push(id),
}));

const { settleUnsentBeforeSignOut } = await import('@/features/browserRecording/lib/signOutUnsent');

const meta = (id: string, therapistId = 'u-1'): RecordingMeta => ({ id, therapistId, clientId: 'c-1', startedAt: 1, sampleRate: 16_000, channels: 1 });

beforeEach(() => {
  unsent.length = 0;
  discarded.length = 0;
});

describe('signing out with recordings this browser has not uploaded', () => {
  it.each([
    { name: 'none: no question, sign-out goes on', metas: [], answer: true, asked: 0, goOn: true, gone: [] },
    { name: 'declined: nothing deleted, sign-out stops', metas: [meta('r-1'), meta('r-2')], answer: false, asked: 1, goOn: false, gone: [] },
    { name: 'confirmed: every one deleted, sign-out goes on', metas: [meta('r-1'), meta('r-2')], answer: true, asked: 1, goOn: true, gone: ['r-1', 'r-2'] },
  ])('$name', async ({ metas, answer, asked, goOn, gone }) => {
    unsent.push(...metas);
    const ask = vi.fn(() => answer);
    expect(await settleUnsentBeforeSignOut('u-1', ask)).toBe(goOn);
    expect(ask).toHaveBeenCalledTimes(asked);
    expect(discarded).toEqual(gone);
  });
});
