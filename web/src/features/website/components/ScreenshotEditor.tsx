// "Edit screenshot": blur (pixelate) names and numbers, crop, rotate, zoom and undo before a review
// screenshot is stored. The image is worked on as RGBA pixels at most 1,600 px on its longer side.
import { Crop, Droplets, RotateCw, Undo2 } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, useCallback, useEffect, useRef, useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { type Edge, type Rect, MAX_ZOOM, MIN_ZOOM, clampZoom, dragEdge, dragRect, fitWithin, grabbedEdge, wheelZoom } from '../lib/imageMath';
import { type Pixels, brushRect, crop, fullFrame, pixelate, remember, rotateClockwise } from '../lib/screenshotEdit';
import { useFocusLater } from './editorFields';

export const SCREENSHOT_NAME = 'review.jpg';
const JPEG_QUALITY = 0.9;

async function readPixels(file: Blob): Promise<Pixels | null> {
  try {
    const bitmap = await createImageBitmap(file);
    const { width, height } = fitWithin(bitmap.width, bitmap.height);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const g = canvas.getContext('2d');
    if (!g) return null;
    g.drawImage(bitmap, 0, 0, width, height);
    bitmap.close();
    return { width, height, data: g.getImageData(0, 0, width, height).data };
  } catch {
    return null;
  }
}

function encode(img: Pixels): Promise<File | null> {
  const canvas = document.createElement('canvas');
  canvas.width = img.width;
  canvas.height = img.height;
  const g = canvas.getContext('2d');
  if (!g) return Promise.resolve(null);
  g.putImageData(new ImageData(new Uint8ClampedArray(img.data), img.width, img.height), 0, 0);
  return new Promise((resolve) => canvas.toBlob((blob) => resolve(blob ? new File([blob], SCREENSHOT_NAME, { type: 'image/jpeg' }) : null), 'image/jpeg', JPEG_QUALITY));
}

type Tool = 'blur' | 'crop';
type Drag =
  | { kind: 'rect'; ax: number; ay: number }
  | { kind: 'brush' }
  | { kind: 'edge'; edge: Edge }
  | { kind: 'pinch'; distance: number; zoom: number };

const pct = (part: number, whole: number) => `${(part / whole) * 100}%`;
const boxStyle = (r: Rect, img: Pixels) => ({ left: pct(r.x, img.width), top: pct(r.y, img.height), width: pct(r.width, img.width), height: pct(r.height, img.height) });
const sameRect = (a: Rect, b: Rect) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

export interface ScreenshotEditorProps {
  strings: Strings;
  file: File;
  /** Takes the edited JPEG; the editor stays open (busy) until it settles. */
  onDone: (file: File) => Promise<void>;
  onCancel: () => void;
}

export function ScreenshotEditor({ strings, file, onDone, onCancel }: ScreenshotEditorProps) {
  const c = strings.site.content.reviews;
  const [img, setImg] = useState<Pixels | null>(null);
  const [failed, setFailed] = useState(false);
  const [history, setHistory] = useState<Pixels[]>([]);
  const [tool, setTool] = useState<Tool>('blur');
  const [frame, setFrame] = useState<Rect | null>(null);
  const [zoom, setZoom] = useState(1);
  const [marquee, setMarquee] = useState<Rect | null>(null);
  const [busy, setBusy] = useState(false);
  const canvas = useRef<HTMLCanvasElement>(null);
  const content = useRef<HTMLDivElement>(null);
  const tools = useRef<HTMLDivElement>(null);
  // Held in state so the wheel listener follows the element if the dialog mounts its content anew.
  const [stage, setStage] = useState<HTMLDivElement | null>(null);
  const drag = useRef<Drag | null>(null);
  const pointers = useRef(new Map<number, { x: number; y: number }>());
  // The image as the pointer handlers see it between renders (a brush stroke changes it many times).
  const current = useRef<Pixels | null>(null);

  useEffect(() => {
    let live = true;
    void readPixels(file).then((p) => {
      if (!live) return;
      if (!p) return setFailed(true);
      current.current = p;
      setImg(p);
    });
    return () => {
      live = false;
    };
  }, [file]);

  // The tools appear only once the image is read; until then focus waits on the dialog itself, not
  // on Cancel, and moves to the selected tool unless the user has moved it meanwhile.
  useEffect(() => {
    if (img && document.activeElement === content.current) tools.current?.querySelector<HTMLElement>('[aria-selected="true"]')?.focus();
  }, [img]);

  useEffect(() => {
    const el = canvas.current;
    const g = el?.getContext('2d');
    if (!el || !g || !img) return;
    el.width = img.width;
    el.height = img.height;
    g.putImageData(new ImageData(new Uint8ClampedArray(img.data), img.width, img.height), 0, 0);
  }, [img]);

  // Ctrl+wheel zooms; the listener is not passive so the page itself does not zoom or scroll.
  useEffect(() => {
    const el = stage;
    if (!el) return;
    const onWheel = (e: WheelEvent) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      setZoom((z) => wheelZoom(z, e.deltaY));
    };
    el.addEventListener('wheel', onWheel, { passive: false });
    return () => el.removeEventListener('wheel', onWheel);
  }, [stage]);

  /** Replaces the image, keeping the one before for Undo. */
  const change = useCallback((next: Pixels) => {
    const before = current.current;
    if (!before || next === before) return;
    setHistory((h) => remember(h, before));
    current.current = next;
    setImg(next);
    setFrame(null);
  }, []);

  /** The image with a pending crop frame applied. */
  const settled = (): Pixels | null => {
    const now = current.current;
    if (!now || !frame || sameRect(frame, fullFrame(now))) return now;
    const next = crop(now, frame);
    change(next);
    return next;
  };

  const pick = (t: Tool) => {
    if (t === tool) return;
    settled();
    setFrame(t === 'crop' && current.current ? fullFrame(current.current) : null);
    setTool(t);
  };
  const rotate = () => {
    const now = settled();
    if (now) change(rotateClockwise(now));
    if (tool === 'crop') setFrame(current.current ? fullFrame(current.current) : null);
  };
  const later = useFocusLater();
  const rotateButton = useRef<HTMLButtonElement>(null);
  const undo = () => {
    const previous = history[history.length - 1];
    if (!previous) return;
    // The last step undone disables Undo; focus stays in the tools instead of leaving the dialog.
    if (history.length === 1) later(() => rotateButton.current);
    setHistory(history.slice(0, -1));
    current.current = previous;
    setImg(previous);
    setFrame(tool === 'crop' ? fullFrame(previous) : null);
  };
  const done = async () => {
    const now = settled();
    if (!now) return;
    setBusy(true);
    const out = await encode(now);
    if (!out) {
      setBusy(false);
      return setFailed(true);
    }
    await onDone(out);
    setBusy(false);
  };

  /** The pointer in image pixels, and how many image pixels one screen pixel is. */
  const locate = (e: { clientX: number; clientY: number }) => {
    const r = canvas.current?.getBoundingClientRect();
    const now = current.current;
    if (!r || !now || r.width === 0) return null;
    const scale = now.width / r.width;
    return { x: (e.clientX - r.left) * scale, y: (e.clientY - r.top) * scale, scale, img: now };
  };

  const down = (e: ReactPointerEvent<HTMLDivElement>) => {
    pointers.current.set(e.pointerId, { x: e.clientX, y: e.clientY });
    e.currentTarget.setPointerCapture?.(e.pointerId);
    if (pointers.current.size === 2) {
      const [a, b] = [...pointers.current.values()];
      drag.current = { kind: 'pinch', distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, zoom };
      setMarquee(null);
      return;
    }
    const at = locate(e);
    if (!at) return;
    if (tool === 'blur' && e.pointerType === 'touch') {
      drag.current = { kind: 'brush' };
      change(pixelate(at.img, brushRect(at.x, at.y)));
    } else if (tool === 'blur') {
      drag.current = { kind: 'rect', ax: at.x, ay: at.y };
    } else if (frame) {
      // Edges are grabbed within 28 screen pixels, whatever the zoom.
      const screen = { x: frame.x / at.scale, y: frame.y / at.scale, width: frame.width / at.scale, height: frame.height / at.scale };
      const edge = grabbedEdge(screen, at.x / at.scale, at.y / at.scale);
      drag.current = edge ? { kind: 'edge', edge } : null;
    }
  };

  const move = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (!pointers.current.has(e.pointerId)) return;
    pointers.current.set(e.pointerId, { x: e.clientX, y: e.clientY });
    const d = drag.current;
    if (d?.kind === 'pinch') {
      const [a, b] = [...pointers.current.values()];
      if (a && b) setZoom(clampZoom((d.zoom * Math.hypot(a.x - b.x, a.y - b.y)) / d.distance));
      return;
    }
    const at = locate(e);
    if (!d || !at) return;
    if (d.kind === 'rect') setMarquee(dragRect(d.ax, d.ay, at.x, at.y, at.img.width, at.img.height));
    else if (d.kind === 'brush') {
      // One stroke is one Undo step: later dabs change the image without a new history entry.
      const next = pixelate(at.img, brushRect(at.x, at.y));
      current.current = next;
      setImg(next);
    } else if (d.kind === 'edge' && frame) setFrame(dragEdge(frame, d.edge, d.edge === 'left' || d.edge === 'right' ? at.x : at.y, at.img.width, at.img.height));
  };

  const up = (e: ReactPointerEvent<HTMLDivElement>) => {
    pointers.current.delete(e.pointerId);
    const d = drag.current;
    drag.current = null;
    setMarquee(null);
    const at = locate(e);
    if (d?.kind === 'rect' && at) change(pixelate(at.img, dragRect(d.ax, d.ay, at.x, at.y, at.img.width, at.img.height)));
  };

  return (
    <Dialog open onOpenChange={(open) => (open || busy ? undefined : onCancel())}>
      <DialogContent
        ref={content}
        className="vt-shot-dialog"
        data-testid="site-shot-editor"
        onOpenAutoFocus={(e) => {
          e.preventDefault();
          content.current?.focus();
        }}
      >
        <DialogTitle>{c.editTitle}</DialogTitle>
        <DialogDescription>{c.editHint}</DialogDescription>
        {failed ? (
          <p className="vt-field-error" role="alert" data-testid="site-shot-failed">
            {c.cannotOpen}
          </p>
        ) : null}
        {img && !failed ? (
          <>
            <div className="vt-shot-tools" ref={tools}>
              <SegmentedControl
                label={c.editTitle}
                value={tool}
                options={[
                  { value: 'blur', label: (
                      <>
                        <Droplets size={14} aria-hidden="true" /> {c.blur}
                      </>
                    ) },
                  { value: 'crop', label: (
                      <>
                        <Crop size={14} aria-hidden="true" /> {c.crop}
                      </>
                    ) },
                ]}
                onChange={pick}
              />
              <Button size="small" variant="ghost" onClick={rotate} data-testid="site-shot-rotate" ref={rotateButton}>
                <RotateCw size={14} aria-hidden="true" /> {c.rotate}
              </Button>
              <Button size="small" variant="ghost" onClick={undo} disabled={history.length === 0} data-testid="site-shot-undo">
                <Undo2 size={14} aria-hidden="true" /> {c.undo}
              </Button>
              <label className="vt-shot-zoom">
                {c.zoom}
                <input type="range" min={MIN_ZOOM} max={MAX_ZOOM} step={0.1} value={zoom} onChange={(e) => setZoom(clampZoom(Number(e.target.value)))} data-testid="site-shot-zoom" />
              </label>
            </div>
            <div ref={setStage} className="vt-shot-stage">
              <div
                className="vt-shot-canvas"
                style={{ width: `${zoom * 100}%` }}
                data-tool={tool}
                data-width={img.width}
                data-height={img.height}
                data-testid="site-shot-canvas"
                onPointerDown={down}
                onPointerMove={move}
                onPointerUp={up}
                onPointerCancel={up}
              >
                <canvas ref={canvas} />
                {marquee ? <div className="vt-shot-marquee" style={boxStyle(marquee, img)} /> : null}
                {tool === 'crop' && frame ? <div className="vt-shot-frame" style={boxStyle(frame, img)} data-testid="site-shot-frame" /> : null}
              </div>
            </div>
          </>
        ) : null}
        <DialogActions>
          <Button variant="ghost" onClick={onCancel} disabled={busy}>
            {c.cancel}
          </Button>
          <Button onClick={() => void done()} disabled={!img || failed || busy} data-testid="site-shot-done">
            {c.done}
          </Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}

