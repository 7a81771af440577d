// A stand-in for the 2D canvas and image decoding, which the test document lacks: images decode
// to a size named in the file ("40x20.png"; "broken" fails), and what each canvas was last given
// and encoded is kept for the test to read.
import { vi } from 'vitest';

export interface Painted {
  width: number;
  height: number;
  data: Uint8ClampedArray;
}

export interface FakeCanvas {
  /** The last pixels put into any canvas. */
  lastPut: () => Painted | null;
  /** The type and quality of each encoding asked for. */
  encoded: { type: string; quality: number | undefined; width: number; height: number }[];
}

/** Pixel (x, y) of a decoded image is [x, y, 0, 255]. */
function decoded(width: number, height: number): Uint8ClampedArray {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) data.set([x, y, 0, 255], (y * width + x) * 4);
  return data;
}

export function installFakeCanvas(): FakeCanvas {
  let last: Painted | null = null;
  const encoded: FakeCanvas['encoded'] = [];
  class TestImageData {
    constructor(
      public data: Uint8ClampedArray,
      public width: number,
      public height: number,
    ) {}
  }
  vi.stubGlobal('ImageData', TestImageData);
  vi.stubGlobal('createImageBitmap', async (file: File) => {
    const m = /(\d+)x(\d+)/.exec(file.name);
    if (!m || file.name.includes('broken')) throw new Error('cannot decode');
    return { width: Number(m[1]), height: Number(m[2]), close: () => undefined };
  });
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(function (this: HTMLCanvasElement) {
    const dataset = this.dataset;
    return {
      drawImage: () => undefined,
      getImageData: (_x: number, _y: number, w: number, h: number) => ({ data: decoded(w, h), width: w, height: h }),
      putImageData: (d: Painted) => {
        last = { width: d.width, height: d.height, data: new Uint8ClampedArray(d.data) };
        dataset.painted = `${d.width}x${d.height}`;
      },
    } as unknown as CanvasRenderingContext2D;
  } as unknown as HTMLCanvasElement['getContext']);
  vi.spyOn(HTMLCanvasElement.prototype, 'toBlob').mockImplementation(function (this: HTMLCanvasElement, done: BlobCallback, type?: string, quality?: unknown) {
    encoded.push({ type: type ?? '', quality: quality as number | undefined, width: this.width, height: this.height });
    done(new Blob(['jpeg bytes'], { type: type ?? 'image/png' }));
  });
  return { lastPut: () => last, encoded };
}

/** The test document has mouse events but no pointer events; the editor reads the pointer's fields. */
export function installPointerEvents(): void {
  class TestPointerEvent extends MouseEvent {
    pointerId: number;
    pointerType: string;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 1;
      this.pointerType = init.pointerType ?? 'mouse';
    }
  }
  if (!('PointerEvent' in window)) Object.assign(window, { PointerEvent: TestPointerEvent });
}
