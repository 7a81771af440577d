// The clients list of the sidebar: regular clients in drag order, the example in its own group,
// an inline add row, and a menu per row.
import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  closestCenter,
  useSensor,
  useSensors,
  type Announcements,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy, arrayMove } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { MoreHorizontal, Plus } from 'lucide-react';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { cn } from '@/lib/classNames';
import type { Strings } from '@/i18n';
import type { ClientView } from '@/features/account';
import { duplicateMessage, type DuplicateMatch } from '../lib/duplicates';

export type AddAnswer = { status: 'created' } | { status: 'error'; message: string } | { status: 'duplicate'; match: DuplicateMatch };

export interface ClientsSidebarProps {
  strings: Strings;
  clients: ClientView[];
  loading: boolean;
  selectedId: string | null;
  shortcutLabels: string[] | null;
  addOpen: boolean;
  onAddOpenChange: (open: boolean) => void;
  onCreateByName: (name: string, force: boolean) => Promise<AddAnswer>;
  onOpenFull: (name: string) => void;
  onOpen: (id: string) => void;
  onEdit: (id: string) => void;
  onArchive: (id: string) => void;
  onRestore: (id: string) => void;
  onPrefetch?: (id: string) => void;
  onReorder?: (id: string, toIndex: number) => void;
}

/** Clicks right after a drag are the drop, not a choice. */
const CLICK_GUARD_MS = 300;

function Row(props: {
  client: ClientView;
  strings: Strings;
  selected: boolean;
  tabbable: boolean;
  shortcut: string | null;
  sortable: boolean;
  onOpen: () => void;
  onEdit: () => void;
  onArchive: () => void;
  onPrefetch?: () => void;
  onKeyNav: (e: ReactKeyboardEvent<HTMLElement>) => void;
}) {
  const { client, strings } = props;
  const s = strings.main.sidebar;
  const sort = useSortable({ id: client.id, disabled: !props.sortable });
  const style = { transform: CSS.Transform.toString(sort.transform), transition: sort.transition };
  return (
    <li ref={sort.setNodeRef} style={style} className={cn('vt-client-row', props.selected && 'is-selected', sort.isDragging && 'is-dragging')} data-testid="client-row" data-client-id={client.id}>
      <button
        {...(props.sortable ? { ...sort.attributes, ...sort.listeners } : {})}
        type="button"
        className="vt-client-open"
        tabIndex={props.tabbable ? 0 : -1}
        aria-current={props.selected ? 'page' : undefined}
        onClick={props.onOpen}
        onMouseEnter={props.onPrefetch}
        onFocus={props.onPrefetch}
        onKeyDown={(e) => {
          if (!sort.active) props.onKeyNav(e);
          if (!e.defaultPrevented) sort.listeners?.onKeyDown?.(e);
        }}
      >
        <Avatar name={client.displayName} colorKey={client.id} size={24} picture={client.avatarSrc} />
        <span className="vt-client-name">{client.displayName}</span>
        {props.shortcut ? <kbd className="vt-kbd">{props.shortcut}</kbd> : null}
      </button>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="ghost" size="small" className="vt-client-menu" aria-label={s.rowMenu(client.displayName)} tabIndex={-1}>
            <MoreHorizontal size={14} aria-hidden="true" />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          {!client.isDemo ? <DropdownMenuItem onSelect={props.onEdit}>{s.edit}</DropdownMenuItem> : null}
          <DropdownMenuItem onSelect={props.onArchive}>{client.isDemo ? s.deleteExample : s.archive}</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </li>
  );
}

function InlineAdd(props: Pick<ClientsSidebarProps, 'strings' | 'onCreateByName' | 'onOpenFull' | 'onOpen' | 'onRestore'> & { onClose: () => void }) {
  const s = props.strings.main.sidebar;
  const [name, setName] = useState('');
  const [warning, setWarning] = useState<DuplicateMatch | null>(null);
  const [error, setError] = useState<string | null>(null);
  const busy = useRef(false);
  const attempt = useRef(0);

  const create = async (force: boolean) => {
    const value = name.trim();
    if (!value || busy.current) return;
    busy.current = true;
    const mine = ++attempt.current;
    const answer = await props.onCreateByName(value, force);
    busy.current = false;
    if (mine !== attempt.current) return;
    if (answer.status === 'duplicate') setWarning(answer.match);
    else if (answer.status === 'error') setError(answer.message);
    else {
      setName('');
      setWarning(null);
      props.onClose();
    }
  };

  return (
    <div className="vt-inline-add">
      <input
        autoFocus
        aria-label={s.newClientName}
        placeholder={s.namePlaceholder}
        value={name}
        data-testid="inline-add-input"
        onChange={(e) => {
          setName(e.target.value);
          setWarning(null);
          setError(null);
        }}
        onBlur={() => {
          if (!name.trim() && !warning) props.onClose();
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && e.shiftKey) {
            e.preventDefault();
            attempt.current += 1;
            props.onOpenFull(name.trim());
            props.onClose();
          } else if (e.key === 'Enter') {
            e.preventDefault();
            void create(false);
          } else if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            attempt.current += 1;
            if (name) {
              setName('');
              setWarning(null);
            } else props.onClose();
          }
        }}
      />
      <span className="vt-inline-hint" aria-hidden="true">
        ⇧⏎ {s.fillDetails}
      </span>
      {warning ? (
        <div className="vt-inline-warning" role="alert">
          <span>{duplicateMessage(warning, props.strings.main.clients)}</span>
          <Button
            size="small"
            variant="outline"
            onClick={() => {
              if (warning.kind === 'archived') props.onRestore(warning.primaryClient.id);
              else props.onOpen(warning.primaryClient.id);
              props.onClose();
            }}
          >
            {warning.kind === 'archived' ? s.restore : s.openExisting}
          </Button>
          <Button size="small" variant="ghost" onClick={() => void create(true)}>
            {s.createAnyway}
          </Button>
        </div>
      ) : null}
      {error ? (
        <p className="vt-form-error" role="alert">
          {error}
        </p>
      ) : null}
    </div>
  );
}

export function ClientsSidebar(props: ClientsSidebarProps) {
  const { strings, clients } = props;
  const s = strings.main.sidebar;
  const regular = clients.filter((c) => !c.isDemo);
  const examples = clients.filter((c) => c.isDemo);
  const [order, setOrder] = useState<string[] | null>(null);
  const lastDrag = useRef(0);
  const listRef = useRef<HTMLDivElement>(null);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  // The local order holds only until the new list arrives.
  useEffect(() => setOrder(null), [clients]);
  const shown = order ? (order.map((id) => regular.find((c) => c.id === id)).filter(Boolean) as ClientView[]) : regular;
  const nameOf = (id: string | number) => clients.find((c) => c.id === id)?.displayName ?? '';
  const ids = shown.map((c) => c.id);
  const indexOf = (id: string | number) => ids.indexOf(String(id)) + 1;
  // The first "over" of a drag is the row itself; announcing it would cut off "Picked up".
  const lastOver = useRef<string | number | null>(null);
  const announcements: Announcements = {
    onDragStart: ({ active }) => {
      lastOver.current = active.id;
      return s.pickedUp(nameOf(active.id));
    },
    onDragOver: ({ active, over }) => {
      if (!over || over.id === lastOver.current) return undefined;
      lastOver.current = over.id;
      return s.movedTo(nameOf(active.id), indexOf(over.id), ids.length);
    },
    onDragEnd: ({ active, over }) => (over ? s.droppedAt(nameOf(active.id), indexOf(over.id), ids.length) : undefined),
    onDragCancel: ({ active }) => s.cancelled(nameOf(active.id)),
  };

  const onDragEnd = (e: DragEndEvent) => {
    lastDrag.current = Date.now();
    const { active, over } = e;
    if (!over || active.id === over.id) return;
    const from = ids.indexOf(String(active.id));
    const to = ids.indexOf(String(over.id));
    if (from < 0 || to < 0) return;
    setOrder(arrayMove(ids, from, to));
    props.onReorder?.(String(active.id), to);
  };

  const open = (id: string) => {
    if (Date.now() - lastDrag.current < CLICK_GUARD_MS) return;
    props.onOpen(id);
  };

  const all = [...shown, ...examples];
  const focusIndex = Math.max(0, all.findIndex((c) => c.id === props.selectedId));
  const onKeyNav = (e: ReactKeyboardEvent<HTMLElement>) => {
    if (e.defaultPrevented) return;
    const rows = [...(listRef.current?.querySelectorAll<HTMLElement>('.vt-client-open') ?? [])];
    const at = rows.indexOf(e.currentTarget);
    const go = (i: number) => rows[Math.max(0, Math.min(rows.length - 1, i))]?.focus();
    if (e.key === 'ArrowDown' && !e.altKey) {
      e.preventDefault();
      go(at + 1);
    } else if (e.key === 'ArrowUp' && !e.altKey) {
      e.preventDefault();
      go(at - 1);
    } else if (e.key === 'Home') {
      e.preventDefault();
      go(0);
    } else if (e.key === 'End') {
      e.preventDefault();
      go(rows.length - 1);
    }
  };

  const row = (c: ClientView, i: number, sortable: boolean) => (
    <Row
      key={c.id}
      client={c}
      strings={strings}
      selected={c.id === props.selectedId}
      tabbable={i === focusIndex}
      shortcut={!c.isDemo ? (props.shortcutLabels?.[i] ?? null) : null}
      sortable={sortable}
      onOpen={() => open(c.id)}
      onEdit={() => props.onEdit(c.id)}
      onArchive={() => props.onArchive(c.id)}
      onPrefetch={props.onPrefetch ? () => props.onPrefetch?.(c.id) : undefined}
      onKeyNav={onKeyNav}
    />
  );

  const canSort = shown.length > 1 && !!props.onReorder;
  return (
    <section className="vt-sidebar-clients" aria-label={s.clientsHeading}>
      <div className="vt-sidebar-heading">
        <span>{s.clientsHeading}</span>
      </div>
      <div ref={listRef}>
        {props.loading && clients.length === 0 ? (
          <div className="vt-client-skeleton" aria-hidden="true">
            {[0, 1, 2, 3].map((i) => (
              <Skeleton key={i} className="vt-client-skeleton-row" />
            ))}
          </div>
        ) : null}
        <DndContext
          sensors={sensors}
          collisionDetection={closestCenter}
          onDragEnd={onDragEnd}
          onDragCancel={() => (lastDrag.current = Date.now())}
          accessibility={{ announcements, screenReaderInstructions: { draggable: s.dragHint } }}
        >
          <SortableContext items={ids} strategy={verticalListSortingStrategy}>
            <ul className="vt-client-list" data-testid="client-list">
              {shown.map((c, i) => row(c, i, canSort))}
            </ul>
          </SortableContext>
        </DndContext>
        {examples.length > 0 ? (
          <>
            <div className="vt-sidebar-subheading">{s.example}</div>
            <ul className="vt-client-list">{examples.map((c, i) => row(c, shown.length + i, false))}</ul>
          </>
        ) : null}
      </div>
      {props.addOpen ? (
        <InlineAdd strings={strings} onCreateByName={props.onCreateByName} onOpenFull={props.onOpenFull} onOpen={props.onOpen} onRestore={props.onRestore} onClose={() => props.onAddOpenChange(false)} />
      ) : (
        <Button variant="ghost" size="small" className="vt-add-client" onClick={() => props.onAddOpenChange(true)} data-testid="sidebar-add-client">
          <Plus size={14} aria-hidden="true" /> {s.addClient}
        </Button>
      )}
    </section>
  );
}
