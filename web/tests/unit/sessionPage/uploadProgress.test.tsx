import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, renderHook } from '@testing-library/react';
import { createMemoryState } from '../../../fakes/desktop/fake-ipc.js';
import { useUploadProgress } from '@/features/sessionPage/lib/useUploadProgress';
import { draftRow, fakeDesktop, flush, noDesktop } from '../helpers';

afterEach(() => {
  cleanup();
  noDesktop();
});

describe('upload progress of the session’s recording', () => {
  it('shows the percentage of its own draft only, rounded and clamped, and clears when the upload ends', async () => {
    const state = createMemoryState({ drafts: [draftRow(1, { session_id: 's-1' }), draftRow(2, { session_id: 's-2' })] });
    const { control } = fakeDesktop({ state });
    const { result, rerender } = renderHook(({ status }) => useUploadProgress({ id: 's-1', status }), { initialProps: { status: 'uploading' } });
    await act(flush);
    await act(flush);
    act(() => control.programEmit('vantor-upload-progress', { path: '/rec/recording-2.flac', percent: 40 }));
    expect(result.current).toBeNull();
    act(() => control.programEmit('vantor-upload-progress', { path: '/rec/recording-1.flac', percent: 41.6 }));
    expect(result.current).toBe(42);
    act(() => control.programEmit('vantor-upload-progress', { path: '/rec/recording-1.flac', percent: 130 }));
    expect(result.current).toBe(100);
    rerender({ status: 'ready_for_transcription' });
    expect(result.current).toBeNull();
  });
});
