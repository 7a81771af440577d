import { describe, expect, it } from 'vitest';
import { desiredWindowSize, pillWidthFor, SHRINK_DELAY_MS, WindowResizer, type Point, type Size, type WindowOps } from '@/features/widget/lib/windowSize';

describe('widget window size', () => {
  it.each([
    ['a plain pill', { pillWidth: 208, pillHeight: 56, mode: 'normal', pickerOpen: false, pickerHeight: 0 }, { width: 232, height: 80 }],
    ['a wide pill', { pillWidth: 288, pillHeight: 56, mode: 'wide', pickerOpen: false, pickerHeight: 0 }, { width: 312, height: 80 }],
    ['a question that fits its content', { pillWidth: 300, pillHeight: 70, mode: 'fit', pickerOpen: false, pickerHeight: 0 }, { width: 324, height: 94 }],
    ['a narrow question still as wide as the base', { pillWidth: 150, pillHeight: 56, mode: 'fit', pickerOpen: false, pickerHeight: 0 }, { width: 232, height: 80 }],
    ['the open picker below', { pillWidth: 208, pillHeight: 56, mode: 'normal', pickerOpen: true, pickerHeight: 200 }, { width: 312, height: 288 }],
  ] as const)('%s', (_name, layout, size) => {
    expect(desiredWindowSize(layout)).toEqual(size);
  });

  it('pill widths: fixed, wide, and clamped when fitting', () => {
    expect(pillWidthFor('normal')).toBe(208);
    expect(pillWidthFor('wide')).toBe(288);
    expect(pillWidthFor('fit', 100)).toBe(208);
    expect(pillWidthFor('fit', 400)).toBe(336);
  });
});

/** A window whose platform keeps the top-left corner (or, with growUp, the bottom edge) and applies sizes late. */
function fakeWindow(opts: { growUp?: boolean; lag?: number } = {}) {
  const w = { x: 1000, y: 20, width: 232, height: 80 };
  let pending: Size | null = null;
  let lag = 0;
  const log: string[] = [];
  let clock = 0;
  const apply = () => {
    if (pending && lag-- <= 0) {
      if (opts.growUp) w.y -= pending.height - w.height;
      w.width = pending.width;
      w.height = pending.height;
      pending = null;
    }
  };
  const ops: WindowOps = {
    async innerSize() {
      apply();
      return { width: w.width, height: w.height };
    },
    async outerPosition(): Promise<Point> {
      apply();
      return { x: w.x, y: w.y };
    },
    async setSize(s) {
      log.push(`size ${s.width}x${s.height} at ${clock}`);
      pending = s;
      lag = opts.lag ?? 0;
    },
    async setPosition(p) {
      log.push(`move ${p.x},${p.y}`);
      w.x = p.x;
      w.y = p.y;
    },
    async sleep(ms) {
      clock += ms;
    },
  };
  return { w, ops, log, now: () => clock };
}

describe('widget window resizing', () => {
  it('growing keeps the top-right corner where it was', async () => {
    const f = fakeWindow({ lag: 2 });
    let repaints = 0;
    const r = new WindowResizer(f.ops, () => repaints++);
    await r.request({ width: 312, height: 120 });
    expect(f.w).toEqual({ x: 920, y: 20, width: 312, height: 120 });
    expect(repaints).toBe(1);
  });

  it('a platform that grows the window upwards gets its top edge put back', async () => {
    const f = fakeWindow({ growUp: true });
    await new WindowResizer(f.ops).request({ width: 232, height: 130 });
    expect(f.w).toEqual({ x: 1000, y: 20, width: 232, height: 130 });
  });

  it('shrinking waits for the content first; a size already in place is not set again', async () => {
    const f = fakeWindow();
    const r = new WindowResizer(f.ops);
    await r.request({ width: 312, height: 80 });
    const before = f.now();
    await r.request({ width: 232, height: 80 });
    expect(f.log.at(-2)).toBe(`size 232x80 at ${before + SHRINK_DELAY_MS}`);
    expect(f.w).toEqual({ x: 1000, y: 20, width: 232, height: 80 });
    const n = f.log.length;
    await r.request({ width: 232, height: 80 });
    expect(f.log).toHaveLength(n);
  });

  it('requests run one at a time, in order', async () => {
    const f = fakeWindow({ lag: 3 });
    const r = new WindowResizer(f.ops);
    void r.request({ width: 312, height: 100 });
    await r.request({ width: 312, height: 200 });
    expect(f.log.filter((l) => l.startsWith('size')).map((l) => l.split(' ')[1])).toEqual(['312x100', '312x200']);
    expect(f.w).toEqual({ x: 920, y: 20, width: 312, height: 200 });
  });
});
