import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { GripVertical } from 'lucide-react';
import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  rectIntersection,
  useDraggable,
  useDroppable,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { EASE_OUT, layoutKey, moves, MOVE_MS, REPAINT_NUDGE_MS, sameIds, type Place } from '../lib/motion';
import { applySlot, chooseSlot, dropOnto, dropSlots, type DropSlot, type GridSnapshot, type LayoutEntry } from '../lib/blockGrid';

// Block drags only meet other blocks.
const blocksOnly: CollisionDetection = (args) => rectIntersection({ ...args, droppableContainers: args.droppableContainers.filter((c) => String(c.id).startsWith('block:')) });

function Cell({ id, width, draggable, handleLabel, children }: { id: string; width: string; draggable: boolean; handleLabel: string; children: ReactNode }) {
  const drag = useDraggable({ id, disabled: !draggable });
  const drop = useDroppable({ id: `block:${id}` });
  const t = drag.transform;
  return (
    <div
      ref={(el) => {
        drag.setNodeRef(el);
        drop.setNodeRef(el);
      }}
      className="vt-block-cell"
      data-width={width}
      data-block-id={id}
      data-dragging={drag.isDragging || undefined}
      style={t ? { transform: `translate3d(${t.x}px, ${t.y}px, 0)`, zIndex: 5 } : undefined}
    >
      {draggable ? (
        <button type="button" className="vt-block-handle" aria-label={handleLabel} {...drag.attributes} {...drag.listeners}>
          <GripVertical size={14} aria-hidden />
        </button>
      ) : null}
      {children}
    </div>
  );
}

function places(grid: HTMLElement): Map<string, Place> {
  const origin = grid.getBoundingClientRect();
  const out = new Map<string, Place>();
  grid.querySelectorAll<HTMLElement>('[data-block-id]').forEach((el) => {
    const r = el.getBoundingClientRect();
    out.set(el.dataset.blockId as string, { left: r.left - origin.left, top: r.top - origin.top });
  });
  return out;
}

/** Blocks glide from their old places to the new ones when the layout key changes. */
function useGlide(grid: RefObject<HTMLDivElement | null>, key: string, resetKey: string, reduced: boolean) {
  const known = useRef<Map<string, Place>>(new Map());
  const running = useRef<Animation[]>([]);
  const settling = useRef<{ reset: string; ids: string[] | null }>({ reset: resetKey, ids: null });
  useLayoutEffect(() => {
    const el = grid.current;
    if (!el) return;
    const now = places(el);
    const before = known.current;
    known.current = now;
    // A new session or client shows its own blocks: nothing glides until its set of blocks settles.
    let quiet = reduced;
    const s = settling.current;
    if (s.reset !== resetKey) {
      settling.current = { reset: resetKey, ids: [...now.keys()] };
      quiet = true;
    } else if (s.ids) {
      if (sameIds(s.ids, now.keys())) s.ids = null;
      else {
        s.ids = [...now.keys()];
        quiet = true;
      }
    }
    if (quiet) return;
    running.current.forEach((a) => a.cancel());
    running.current = [];
    for (const [id, { dx, dy }] of moves(before, now)) {
      const node = el.querySelector<HTMLElement>(`[data-block-id="${CSS.escape(id)}"]`);
      if (!node || typeof node.animate !== 'function') continue;
      const a = node.animate([{ transform: `translate(${dx}px, ${dy}px)` }, { transform: 'none' }], { duration: MOVE_MS, easing: EASE_OUT });
      running.current.push(a);
      a.onfinish = a.oncancel = () => {
        running.current = running.current.filter((x) => x !== a);
      };
    }
    // Some engines leave stale paint behind moved blocks; a momentary layer and layout clear it.
    const nudge = setTimeout(() => {
      el.style.transform = 'translateZ(0)';
      void el.offsetHeight;
      el.style.transform = '';
    }, REPAINT_NUDGE_MS);
    return () => clearTimeout(nudge);
  }, [grid, key, resetKey, reduced]);
  useEffect(() => {
    const el = grid.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(() => {
      if (running.current.length === 0) known.current = places(el);
    });
    ro.observe(el);
    return () => ro.disconnect();
  }, [grid]);
}

interface Props {
  layout: LayoutEntry[];
  /** The session or client shown; a new one does not animate its first layouts. */
  resetKey: string;
  reduced: boolean;
  cells: { id: string; node: ReactNode; draggable: boolean }[];
  handleLabel: (id: string) => string;
  onLayout: (next: LayoutEntry[]) => void;
}

/** The summary's two-column grid; blocks are dragged onto slots between rows or beside a block. */
export function BlockGrid({ layout, resetKey, reduced, cells, handleLabel, onLayout }: Props) {
  const grid = useRef<HTMLDivElement>(null);
  useGlide(grid, layoutKey(layout), resetKey, reduced);
  const pointer = useRef<{ x: number; y: number } | null>(null);
  const drag = useRef<{ id: string; slots: DropSlot[]; snap: GridSnapshot; origin: DOMRect } | null>(null);
  const [active, setActive] = useState<DropSlot | null>(null);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 4 } }), useSensor(KeyboardSensor));
  const widthOf = new Map(layout.map((e) => [e.id, e.width]));

  const track = (e: PointerEvent) => {
    pointer.current = { x: e.clientX, y: e.clientY };
  };
  const stopTracking = () => {
    window.removeEventListener('pointermove', track);
    pointer.current = null;
  };

  const onStart = (e: DragStartEvent) => {
    const el = grid.current;
    if (!el) return;
    const origin = el.getBoundingClientRect();
    const rects: GridSnapshot['rects'] = {};
    el.querySelectorAll<HTMLElement>('[data-block-id]').forEach((c) => {
      const r = c.getBoundingClientRect();
      rects[c.dataset.blockId as string] = { left: r.left - origin.left, top: r.top - origin.top, width: r.width, height: r.height };
    });
    const snap = { width: origin.width, height: origin.height, rects };
    drag.current = { id: String(e.active.id), slots: dropSlots(layout, String(e.active.id), snap), snap, origin };
    // Keyboard drags move by steps, not by a pointer: they use the block under the dragged one.
    if (e.activatorEvent instanceof PointerEvent) {
      pointer.current = { x: e.activatorEvent.clientX, y: e.activatorEvent.clientY };
      window.addEventListener('pointermove', track);
    }
  };

  const onMove = () => {
    const d = drag.current;
    const p = pointer.current;
    if (!d || !p) return;
    setActive((cur) => chooseSlot(d.slots, p.x - d.origin.left, p.y - d.origin.top, d.snap, cur?.key ?? null));
  };

  const onEnd = (e: DragEndEvent) => {
    const d = drag.current;
    drag.current = null;
    stopTracking();
    const slot = active;
    setActive(null);
    if (!d) return;
    let next: LayoutEntry[] | null = null;
    if (slot && !slot.noop) next = applySlot(layout, d.id, slot);
    else if (!slot && e.over && String(e.over.id) !== `block:${d.id}`) next = dropOnto(layout, d.id, String(e.over.id).slice('block:'.length));
    if (next) onLayout(next);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={blocksOnly}
      onDragStart={onStart}
      onDragMove={onMove}
      onDragEnd={onEnd}
      onDragCancel={() => {
        drag.current = null;
        stopTracking();
        setActive(null);
      }}
    >
      <div className="vt-block-grid" ref={grid}>
        {cells.map((c) => (
          <Cell key={c.id} id={c.id} width={widthOf.get(c.id) ?? 'full'} draggable={c.draggable} handleLabel={handleLabel(c.id)}>
            {c.node}
          </Cell>
        ))}
        {active && !active.noop ? (
          <div className="vt-drop-ghost" aria-hidden style={{ left: active.ghost.left, top: active.ghost.top, width: active.ghost.width, height: active.ghost.height }} />
        ) : null}
      </div>
    </DndContext>
  );
}
