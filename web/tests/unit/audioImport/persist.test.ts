import { Blob as NodeBlob } from 'node:buffer';
import { createHash } from 'node:crypto';
import { afterEach, describe, expect, it } from 'vitest';
import { fakeDesktop, noDesktop } from '../helpers';
import { discardImport, persistImportedAudio, PERSIST_SLICE_BYTES } from '@/features/audioImport/lib/persist';

// jsdom's Blob cannot be read; Node's can, and slices the same way.
const bytes = Uint8Array.from({ length: 2 * PERSIST_SLICE_BYTES + 5 }, (_, i) => (i * 7 + 3) & 0xff);
const file = new NodeBlob([bytes]) as unknown as Blob;
const request = { file, ext: 'mp3' as const, clientId: 'client-1', clientLabel: 'Anna', sessionId: 's-1', therapistId: 'u-1' };

afterEach(noDesktop);

describe('persisting an imported file', () => {
  it('sends 8 MiB slices in order with the handle, then finishes with the session and client', async () => {
    const received: Uint8Array[] = [];
    const { control } = fakeDesktop({
      commands: {
        persist_imported_audio_begin: '1700000000000000000.mp3',
        persist_imported_audio_chunk: (body: Uint8Array) => {
          received.push(new Uint8Array(body));
          return null;
        },
        persist_imported_audio_finish: '/rec/imported-1.mp3',
      },
    });
    expect(await persistImportedAudio(request)).toBe('/rec/imported-1.mp3');
    expect(received.map((c) => c.length)).toEqual([PERSIST_SLICE_BYTES, PERSIST_SLICE_BYTES, 5]);
    const sent = createHash('sha256');
    for (const c of received) sent.update(c);
    expect(sent.digest('hex')).toBe(createHash('sha256').update(bytes).digest('hex'));
    const chunkCalls = control.calls.filter((c) => c.cmd === 'persist_imported_audio_chunk');
    expect(chunkCalls.every((c) => c.headers?.['x-handle'] === '1700000000000000000.mp3')).toBe(true);
    expect(control.calls.find((c) => c.cmd === 'persist_imported_audio_begin')?.args).toEqual({ ext: 'mp3' });
    expect(control.calls.find((c) => c.cmd === 'persist_imported_audio_finish')?.args).toEqual({
      handle: '1700000000000000000.mp3',
      sessionId: 's-1',
      therapistId: 'u-1',
      client: { id: 'client-1', label: 'Anna', avatar: '' },
    });
    expect(control.calls.some((c) => c.cmd === 'persist_imported_audio_abort')).toBe(false);
  });

  it.each(['persist_imported_audio_chunk', 'persist_imported_audio_finish'])('a failing %s aborts the handle and rejects with its error', async (failing) => {
    let chunks = 0;
    const { control } = fakeDesktop({
      commands: {
        persist_imported_audio_begin: '7.mp3',
        persist_imported_audio_chunk: () => (failing === 'persist_imported_audio_chunk' && ++chunks === 2 ? { __error: 'imported_write_failed' } : null),
        persist_imported_audio_finish: () => (failing === 'persist_imported_audio_finish' ? { __error: 'imported_rename_failed' } : '/rec/x.mp3'),
        persist_imported_audio_abort: { __error: 'ignored' },
      },
    });
    await expect(persistImportedAudio(request)).rejects.toThrow(failing === 'persist_imported_audio_chunk' ? 'imported_write_failed' : 'imported_rename_failed');
    expect(control.calls.filter((c) => c.cmd === 'persist_imported_audio_abort').map((c) => c.args)).toEqual([{ handle: '7.mp3' }]);
  });

  it('a begin failure leaves nothing to abort', async () => {
    const { control } = fakeDesktop({ commands: { persist_imported_audio_begin: { __error: 'unsupported_ext' } } });
    await expect(persistImportedAudio(request)).rejects.toThrow('unsupported_ext');
    expect(control.calls.map((c) => c.cmd)).toEqual(['persist_imported_audio_begin']);
  });

  it('discarding removes the draft by path, and nothing without one', async () => {
    const { control } = fakeDesktop({ commands: { cleanup_recording: { __error: 'recording_not_found' } } });
    await discardImport(null);
    await discardImport('/rec/imported-1.mp3');
    expect(control.calls.map((c) => [c.cmd, c.args])).toEqual([['cleanup_recording', { path: '/rec/imported-1.mp3', reason: 'import_cancelled' }]]);
  });
});
