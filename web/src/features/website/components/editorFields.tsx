// Fields shared by the block editors: a labelled text field and the tools of a list item.
import { ArrowDown, ArrowUp, Trash2 } from 'lucide-react';
import { type ReactNode, useEffect, useRef } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';

type C = Strings['site']['content'];

/**
 * Focus for after the next render: a keyboard user's control may be disabled, moved or removed by
 * the change it made, which drops focus to the page body. `later(find)` focuses what `find` gives
 * once the change is on screen.
 */
export function useFocusLater(): (find: () => HTMLElement | null | undefined) => void {
  const next = useRef<(() => HTMLElement | null | undefined) | null>(null);
  useEffect(() => {
    const find = next.current;
    if (!find) return;
    next.current = null;
    find()?.focus();
  });
  return (find) => {
    next.current = find;
  };
}

/** The enabled move button of a row, the pressed direction first. */
export const moveButton = (row: Element | null | undefined, dir: 'back' | 'forward') =>
  row?.querySelector<HTMLElement>(`[data-move="${dir}"]:not(:disabled)`) ?? row?.querySelector<HTMLElement>('[data-move]:not(:disabled)');

export function TextField(p: { label: string; value: string; max: number; rows?: number; onChange: (value: string) => void; placeholder?: string; testId?: string; hint?: ReactNode; error?: ReactNode; inputMode?: 'numeric' | 'decimal' }) {
  const common = {
    className: 'vt-create-input',
    value: p.value,
    maxLength: p.max,
    placeholder: p.placeholder,
    'data-testid': p.testId,
    onChange: (e: { target: { value: string } }) => p.onChange(e.target.value.slice(0, p.max)),
  };
  return (
    <Field label={p.label} hint={p.hint} error={p.error}>
      <FieldControl>{p.rows ? <textarea rows={p.rows} {...common} /> : <input inputMode={p.inputMode} {...common} />}</FieldControl>
    </Field>
  );
}

const ITEM_TOOLS = ':scope > .vt-site-item-tools';
const CONTROL = 'button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled)';

/**
 * Focus for after a whole list item is removed with its own tools (which go with it, so a hook of
 * theirs never runs again): the remove button of the item that takes its place, else of the one
 * before it, else the first control after the list (its add button). Acts only when focus fell to
 * the page body, once the removal is on screen.
 */
function focusAfterRemoval(tools: HTMLElement | null, index: number) {
  const list = tools?.parentElement?.parentElement;
  if (!list) return;
  const items = () => [...list.children].filter((el) => el.querySelector(ITEM_TOOLS));
  const after = items().at(-1)?.nextElementSibling ?? null;
  requestAnimationFrame(() => {
    const now = document.activeElement;
    if (now && now !== document.body && now.isConnected) return;
    const removes = items().flatMap((el) => [...el.querySelectorAll<HTMLElement>(`${ITEM_TOOLS} [data-item-remove]`)]);
    const next = removes[Math.min(index, removes.length - 1)] ?? (after?.matches(CONTROL) ? (after as HTMLElement) : after?.querySelector<HTMLElement>(CONTROL));
    next?.focus();
  });
}

export function ItemTools(p: { c: C; index: number; count: number; hidden?: boolean; onMove: (to: number) => void; onHide?: (hidden: boolean) => void; onRemove: () => void }) {
  const root = useRef<HTMLDivElement>(null);
  const later = useFocusLater();
  const move = (dir: 'back' | 'forward') => {
    later(() => moveButton(root.current, dir));
    p.onMove(p.index + (dir === 'back' ? -1 : 1));
  };
  return (
    <div className="vt-site-item-tools" ref={root}>
      <Button size="small" variant="ghost" aria-label={p.c.moveUp} disabled={p.index === 0} onClick={() => move('back')} data-move="back">
        <ArrowUp size={14} aria-hidden="true" />
      </Button>
      <Button size="small" variant="ghost" aria-label={p.c.moveDown} disabled={p.index === p.count - 1} onClick={() => move('forward')} data-move="forward">
        <ArrowDown size={14} aria-hidden="true" />
      </Button>
      {p.onHide ? (
        <Button size="small" variant="ghost" onClick={() => p.onHide?.(!p.hidden)}>
          {p.hidden ? p.c.show : p.c.hide}
        </Button>
      ) : null}
      <Button
        size="small"
        variant="ghost"
        aria-label={p.c.remove}
        onClick={() => {
          focusAfterRemoval(root.current, p.index);
          p.onRemove();
        }}
        data-item-remove=""
      >
        <Trash2 size={14} aria-hidden="true" />
      </Button>
    </div>
  );
}
