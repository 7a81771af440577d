import { afterEach, describe, expect, it } from 'vitest';
import { fakeDesktop, noDesktop } from '../helpers';
import { idCounter, recordingsFromScan, type ZoomScan } from '@/features/audioImport/lib/sources';

afterEach(noDesktop);

const MAC_EPOCH_OFFSET_S = 2_082_844_800;

/** A minimal MP4: "moov" holding a version-0 "mvhd" with the creation time and 30 minutes of duration. */
function mp4(createdMs: number): Uint8Array {
  const mvhd = new Uint8Array(8 + 100);
  const v = new DataView(mvhd.buffer);
  v.setUint32(0, mvhd.length);
  mvhd.set([109, 118, 104, 100], 4);
  v.setUint32(12, createdMs / 1000 + MAC_EPOCH_OFFSET_S);
  v.setUint32(20, 1000);
  v.setUint32(24, 1_800_000);
  const moov = new Uint8Array(8 + mvhd.length);
  new DataView(moov.buffer).setUint32(0, moov.length);
  moov.set([109, 111, 111, 118], 4);
  moov.set(mvhd, 8);
  return moov;
}

describe('recordings of a scanned Zoom folder', () => {
  it('takes participants from "Audio Record", the mixed audio as the recording, and times from the headers', async () => {
    const first = new Date(2024, 2, 5, 18, 31, 0).getTime();
    const second = new Date(2024, 2, 5, 19, 10, 0).getTime();
    const files: Record<string, Uint8Array> = {
      'A/audio1.m4a': mp4(first),
      'A/audio2.m4a': mp4(second),
      'B/audio1.m4a': mp4(new Date(2030, 0, 1).getTime()),
    };
    const reads: unknown[] = [];
    fakeDesktop({
      commands: {
        zoom_read: (a: { rel: string; offset: number; length: number }) => {
          reads.push(a);
          return files[a.rel].slice(a.offset, a.offset + a.length);
        },
      },
    });
    const scan: ZoomScan = {
      root: '/home/u/Documents/Zoom',
      folders: [
        {
          name: '2024-03-05 18.30.00 Anna Petrova',
          files: [
            { rel: 'A/audio1.m4a', name: 'audio1.m4a', size: files['A/audio1.m4a'].length },
            { rel: 'A/audio2.m4a', name: 'audio2.m4a', size: files['A/audio2.m4a'].length },
            { rel: 'A/Audio Record/audioAnnaPetrova11234.m4a', name: 'audioAnnaPetrova11234.m4a', size: 10 },
            { rel: 'A/Audio Record/audioiPhone21234.m4a', name: 'audioiPhone21234.m4a', size: 10 },
            { rel: 'A/notes.txt', name: 'notes.txt', size: 10 },
          ],
        },
        { name: '2024-03-06 10.00.00', files: [{ rel: 'B/audio1.m4a', name: 'audio1.m4a', size: files['B/audio1.m4a'].length }] },
        { name: 'Zoom', files: [{ rel: 'B/audio1.m4a', name: 'loose.m4a', size: files['B/audio1.m4a'].length }] },
      ],
    };
    const list = await recordingsFromScan(scan, idCounter(), Date.UTC(2026, 0, 1));
    expect(list.map((r) => [r.id, r.startMs, r.durationSeconds, r.topic, r.participants])).toEqual([
      ['rec-1', first, 1800, 'Anna Petrova', ['Anna Petrova']],
      ['rec-2', second, 1800, 'Anna Petrova', ['Anna Petrova']],
      // One file: the folder's time; a creation time in the future is not believed anyway.
      ['rec-3', new Date(2024, 2, 6, 10, 0, 0).getTime(), 1800, null, []],
    ]);
    expect(list[0].audio).toEqual({ kind: 'native', root: scan.root, rel: 'A/audio1.m4a', name: 'audio1.m4a', size: files['A/audio1.m4a'].length });
    // Headers are read by small ranges only.
    expect(reads.every((r) => (r as { length: number }).length <= 36)).toBe(true);
  });
});
