// The widget window follows its content: the pill and, below it, the client picker.

export interface Size {
  width: number;
  height: number;
}
export interface Point {
  x: number;
  y: number;
}

export const BASE_WIDTH = 232;
export const BASE_HEIGHT = 80;
export const WIDE_WIDTH = 312;
const PILL_BASE_HEIGHT = 56;
const PILL_SIDE_MARGIN = 24;
const PICKER_GAP = 8;

export type PillWidthMode = 'normal' | 'wide' | 'fit';

export interface Layout {
  pillWidth: number;
  pillHeight: number;
  mode: PillWidthMode;
  pickerOpen: boolean;
  pickerHeight: number;
}

/** The pill's own width: fixed normally and when wide, clamped when it fits its content. */
export function pillWidthFor(mode: PillWidthMode, contentWidth = 0): number {
  if (mode === 'wide') return 288;
  if (mode === 'fit') return Math.min(336, Math.max(208, Math.ceil(contentWidth)));
  return 208;
}

export function desiredWindowSize(l: Layout): Size {
  const height = BASE_HEIGHT + Math.max(0, Math.ceil(l.pillHeight) - PILL_BASE_HEIGHT) + (l.pickerOpen ? Math.ceil(l.pickerHeight) + PICKER_GAP : 0);
  const pillSide = l.mode === 'fit' ? Math.ceil(l.pillWidth) + PILL_SIDE_MARGIN : l.mode === 'wide' ? WIDE_WIDTH : BASE_WIDTH;
  const pickerSide = l.pickerOpen ? WIDE_WIDTH : BASE_WIDTH;
  return { width: Math.max(pillSide, pickerSide), height };
}

/** The window operations the resizer needs, in logical pixels. */
export interface WindowOps {
  innerSize(): Promise<Size>;
  outerPosition(): Promise<Point>;
  setSize(s: Size): Promise<void>;
  setPosition(p: Point): Promise<void>;
  sleep(ms: number): Promise<void>;
}

export const SHRINK_DELAY_MS = 220;
const ROUNDS = 3;
const POLLS = 10;
const POLL_MS = 16;
const EDGE_SLACK = 1.5;

const same = (a: Size, b: Size) => Math.round(a.width) === Math.round(b.width) && Math.round(a.height) === Math.round(b.height);

/** Resizes one request at a time, keeping the window's top-right corner where it was on screen. */
export class WindowResizer {
  private chain: Promise<void> = Promise.resolve();
  private last: Size | null = null;

  constructor(
    private readonly ops: WindowOps,
    private readonly afterResize: () => void = () => undefined,
  ) {}

  request(next: Size): Promise<void> {
    if (this.last && same(this.last, next)) return this.chain;
    const narrower = this.last !== null && next.width < this.last.width;
    this.last = next;
    this.chain = this.chain.then(() => this.run(next, narrower)).catch(() => undefined);
    return this.chain;
  }

  private async run(target: Size, narrower: boolean): Promise<void> {
    if (narrower) await this.ops.sleep(SHRINK_DELAY_MS);
    for (let round = 0; round < ROUNDS; round++) {
      const before = await this.ops.innerSize();
      if (same(before, target)) break;
      const pos = await this.ops.outerPosition();
      await this.ops.setSize(target);
      for (let i = 0; i < POLLS; i++) {
        if (same(await this.ops.innerSize(), target)) break;
        await this.ops.sleep(POLL_MS);
      }
      const after = await this.ops.outerPosition();
      const dw = target.width - before.width;
      const dh = target.height - before.height;
      const x = after.x === pos.x ? pos.x - dw : after.x;
      const movedTop = after.y !== pos.y && Math.abs(Math.abs(after.y - pos.y) - Math.abs(dh)) <= EDGE_SLACK;
      const y = movedTop ? pos.y : after.y;
      if (x !== after.x || y !== after.y) await this.ops.setPosition({ x, y });
    }
    this.afterResize();
  }
}
