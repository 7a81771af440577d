// @vitest-environment node
// Node's Blob and File can be read back; the FFmpeg worker is replaced by a decoder that turns each
// part into PCM made from its own first byte.
import { beforeEach, describe, expect, it, vi } from 'vitest';

const files = new Map<string, Uint8Array>();
const exec = vi.fn<(args: string[]) => Promise<number>>();

vi.mock('@/features/audioImport/lib/ffmpegLoader', () => ({
  loadFfmpeg: async () => ({
    writeFile: async (name: string, data: Uint8Array) => void files.set(name, data),
    exec,
    readFile: async (name: string) => files.get(name) ?? '',
    deleteFile: async (name: string) => void files.delete(name),
  }),
}));

const { mergeParts, MERGE_RATE } = await import('@/features/audioImport/lib/mergeParts');

/** Each part decodes to `samples` 16-bit samples of its first byte. */
function decoder(samplesOf: (firstByte: number) => number) {
  exec.mockImplementation(async (args) => {
    const input = files.get(args[args.indexOf('-i') + 1])!;
    const n = samplesOf(input[0]);
    const pcm = new Uint8Array(n * 2);
    for (let i = 0; i < n; i += 1) pcm[i * 2] = input[0];
    files.set(args.at(-1)!, pcm);
    return 0;
  });
}

beforeEach(() => {
  files.clear();
  exec.mockReset();
});

describe('joining the parts of one session', () => {
  it('two parts become one 16 kHz mono session.wav: their samples in order behind one header', async () => {
    decoder((b) => (b === 1 ? 16_000 * 3 : 16_000 * 2));
    const out = await mergeParts([new Blob([new Uint8Array([1, 9])]), new Blob([new Uint8Array([2, 9])])]);
    expect(out.name).toBe('session.wav');
    expect(out.type).toBe('audio/wav');
    const bytes = new Uint8Array(await out.arrayBuffer());
    const v = new DataView(bytes.buffer);
    const dataBytes = 2 * 16_000 * 5;
    expect(bytes.length).toBe(44 + dataBytes);
    expect({ channels: v.getUint16(22, true), rate: v.getUint32(24, true), data: v.getUint32(40, true) }).toEqual({ channels: 1, rate: MERGE_RATE, data: dataBytes });
    // The first part's samples, then the second's.
    expect(bytes[44]).toBe(1);
    expect(bytes[44 + 2 * 16_000 * 3 - 2]).toBe(1);
    expect(bytes[44 + 2 * 16_000 * 3]).toBe(2);
    expect(bytes.at(-2)).toBe(2);
    for (const call of exec.mock.calls) expect(call[0]).toEqual(expect.arrayContaining(['-ac', '1', '-ar', '16000', '-f', 's16le']));
    expect(files.size).toBe(0);
  });

  it.each([
    { name: 'a part FFmpeg cannot decode', code: 1, samples: 10, message: 'ffmpeg exited with code 1' },
    { name: 'parts that decode to nothing', code: 0, samples: 0, message: 'empty transcode output' },
  ])('$name fails the join and leaves no files behind', async ({ code, samples, message }) => {
    decoder(() => samples);
    if (code !== 0) exec.mockResolvedValueOnce(code);
    await expect(mergeParts([new Blob([new Uint8Array([3])]), new Blob([new Uint8Array([4])])])).rejects.toThrow(message);
    expect(files.size).toBe(0);
  });
});
