import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { ScreenshotEditor } from '@/features/website/components/ScreenshotEditor';
import { type FakeCanvas, installFakeCanvas, installPointerEvents } from './fakeCanvas';

const strings = getStrings('en');
const R = strings.site.content.reviews;
let canvas: FakeCanvas;

beforeAll(installPointerEvents);
beforeEach(() => {
  canvas = installFakeCanvas();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

/** Opens the editor on a 400 x 200 image shown at its own size (one screen pixel per image pixel). */
async function open(name = 'chat-400x200.png') {
  const onDone = vi.fn(async (_file: File) => undefined);
  const onCancel = vi.fn();
  render(<ScreenshotEditor strings={strings} file={new File(['x'], name, { type: 'image/png' })} onDone={onDone} onCancel={onCancel} />);
  const stage = await screen.findByTestId('site-shot-canvas');
  const el = stage.querySelector('canvas') as HTMLCanvasElement;
  vi.spyOn(el, 'getBoundingClientRect').mockReturnValue({ left: 0, top: 0, width: 400, height: 200, right: 400, bottom: 200, x: 0, y: 0, toJSON: () => ({}) });
  return { stage, onDone, onCancel };
}

const pixel = (x: number, y: number) => {
  const p = canvas.lastPut();
  if (!p) throw new Error('nothing painted');
  return Array.from(p.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 4));
};

function drag(stage: HTMLElement, from: [number, number], to: [number, number]) {
  fireEvent.pointerDown(stage, { pointerId: 1, clientX: from[0], clientY: from[1] });
  fireEvent.pointerMove(stage, { pointerId: 1, clientX: to[0], clientY: to[1] });
  fireEvent.pointerUp(stage, { pointerId: 1, clientX: to[0], clientY: to[1] });
}

const undo = () => screen.getByTestId('site-shot-undo') as HTMLButtonElement;

describe('ScreenshotEditor', () => {
  it('pixelates a dragged rectangle in 10 px blocks, and Undo brings the image back', async () => {
    const { stage } = await open();
    expect(pixel(0, 0)).toEqual([0, 0, 0, 255]);
    expect(undo().disabled).toBe(true);
    drag(stage, [0, 0], [20, 10]);
    expect(pixel(0, 0)).toEqual([5, 5, 0, 255]);
    expect(pixel(10, 9)).toEqual([15, 5, 0, 255]);
    expect(pixel(25, 0)).toEqual([25, 0, 0, 255]);
    fireEvent.click(undo());
    expect(pixel(0, 0)).toEqual([0, 0, 0, 255]);
    expect(undo().disabled).toBe(true);
  });

  it('a drag under 6 px either way blurs nothing and adds no Undo step', async () => {
    const { stage } = await open();
    drag(stage, [10, 10], [15, 80]);
    expect(pixel(10, 10)).toEqual([10, 10, 0, 255]);
    expect(undo().disabled).toBe(true);
  });

  it('crops by dragging an edge and saves the cropped image as review.jpg at quality 0.9', async () => {
    const { stage, onDone } = await open();
    fireEvent.click(screen.getByRole('tab', { name: R.crop }));
    // Grabbed 20 px inside the left edge, which is within reach.
    drag(stage, [20, 100], [100, 100]);
    const frame = screen.getByTestId('site-shot-frame').style;
    expect([frame.left, frame.width]).toEqual(['25%', '75%']);
    fireEvent.click(screen.getByTestId('site-shot-done'));
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    const file = onDone.mock.calls[0]?.[0] as File;
    expect([file.name, file.type]).toEqual(['review.jpg', 'image/jpeg']);
    expect(canvas.encoded).toEqual([{ type: 'image/jpeg', quality: 0.9, width: 300, height: 200 }]);
    // The saved image starts at the frame's left edge.
    expect(pixel(0, 0)).toEqual([100, 0, 0, 255]);
  });

  it('a drag far from every edge leaves the crop frame whole', async () => {
    const { stage } = await open();
    fireEvent.click(screen.getByRole('tab', { name: R.crop }));
    drag(stage, [200, 100], [100, 50]);
    expect(screen.getByTestId('site-shot-frame').style.width).toBe('100%');
  });

  it('rotates clockwise and undoes the turn', async () => {
    const { stage } = await open();
    fireEvent.click(screen.getByTestId('site-shot-rotate'));
    expect([stage.dataset.width, stage.dataset.height]).toEqual(['200', '400']);
    // The old bottom-left pixel (0, 199) is now the top-left one.
    expect(pixel(0, 0)).toEqual([0, 199, 0, 255]);
    fireEvent.click(undo());
    expect([stage.dataset.width, stage.dataset.height]).toEqual(['400', '200']);
  });

  it('zooms with Ctrl+wheel by e^(−Δy/200) between 1× and 4×, and not without Ctrl', async () => {
    await open();
    const stage = screen.getByTestId('site-shot-canvas').parentElement as HTMLElement;
    const zoom = () => Number((screen.getByTestId('site-shot-zoom') as HTMLInputElement).value);
    fireEvent.wheel(stage, { deltaY: -200 });
    expect(zoom()).toBe(1);
    fireEvent.wheel(stage, { deltaY: -200, ctrlKey: true });
    expect(zoom()).toBeCloseTo(Math.E, 5);
    fireEvent.wheel(stage, { deltaY: -1000, ctrlKey: true });
    expect(zoom()).toBe(4);
    fireEvent.wheel(stage, { deltaY: 5000, ctrlKey: true });
    expect(zoom()).toBe(1);
  });

  it('focus waits on the dialog while the image is read, then lands on the selected tool', async () => {
    await open();
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('tab', { name: R.blur })));
  });

  it('an image that cannot be read says so and cannot be saved', async () => {
    render(<ScreenshotEditor strings={strings} file={new File(['x'], 'broken.png', { type: 'image/png' })} onDone={async () => undefined} onCancel={() => undefined} />);
    expect((await screen.findByTestId('site-shot-failed')).textContent).toBe(R.cannotOpen);
    expect((screen.getByTestId('site-shot-done') as HTMLButtonElement).disabled).toBe(true);
    expect(document.activeElement).toBe(screen.getByTestId('site-shot-editor'));
  });
});
