import { useMemo, useState, type ReactNode } from 'react';
import { MoreHorizontal } from 'lucide-react';
import { closestCenter, DndContext, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Button } from '@/ui/Button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import {
  CARRY_LETTERS,
  OBSERVED_LETTER,
  OPTIONAL_LETTERS,
  formatLetteredPoint,
  groupByLetters,
  isNamedFormat,
  isReportFormat,
  isTestResultText,
  parseLetteredPoint,
  type ReportFormat,
  type ReportFormatStrings,
} from '../lib/reportFormats';
import type { PointView, Section } from '../lib/sections';
import type { Turn } from '../lib/turns';
import { movePoint, orderPoints } from '../lib/pointOrder';
import { AddPointField, PointItem, type PointSource } from './PointItem';

type PointProps = Parameters<typeof PointItem>[0];

function SortablePoint(props: PointProps) {
  const s = useSortable({ id: props.id });
  const style = s.transform ? { transform: CSS.Translate.toString(s.transform), transition: s.transition, zIndex: s.isDragging ? 2 : undefined } : undefined;
  return <PointItem {...props} drag={{ setNodeRef: s.setNodeRef, style, handle: { ...s.attributes, ...s.listeners }, dragging: s.isDragging }} />;
}

/** The points of one card in their dragged order, and the drop that changes it. */
function usePointDrag(groups: { letter: string | null; ids: string[] }[]) {
  const [order, setOrder] = useState<string[] | null>(null);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 4 } }), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));
  const onDragEnd = (e: DragEndEvent) => {
    if (!e.over) return;
    const letters = new Map(groups.flatMap((g) => g.ids.map((id) => [id, g.letter] as const)));
    const next = movePoint(
      groups.flatMap((g) => g.ids),
      String(e.active.id),
      String(e.over.id),
      (id) => letters.get(id) ?? null,
    );
    if (next) setOrder(next);
  };
  return { order, sensors, onDragEnd };
}

export interface CardMenu {
  canHide: boolean;
  canResize: boolean;
  isHalf: boolean;
  canMoveUp: boolean;
  canMoveDown: boolean;
  onHide: () => void;
  onToggleWidth: () => void;
  onMove: (delta: -1 | 1) => void;
}

interface Props {
  section: Section;
  menu: CardMenu | null;
  busy: boolean;
  regenerating: boolean;
  turns: readonly Turn[];
  headerRows: [string, string][];
  locale: string;
  strings: SessionPageStrings['summary'];
  formats: ReportFormatStrings;
  onAdd: (blockKey: string, text: string) => void;
  onSave: (id: string, text: string) => void;
  onDelete: (id: string) => void;
  onRegenerate: (key: string) => void;
  onCopy: (section: Section) => void;
  onJump: (turnId: string) => void;
  onPlay: (seconds: number) => void;
  onCarryOver: (blockKey: string, letter: string) => Promise<boolean>;
  fresh: ReadonlySet<string>;
  pulse: boolean;
}

export function pointSources(p: PointView, turns: readonly Turn[]): PointSource[] {
  const pos = new Map(turns.map((t, i) => [t.id, i]));
  const seen = new Set<number>();
  for (const id of p.transcriptSegmentIds) {
    const i = pos.get(id);
    if (i !== undefined) seen.add(i);
  }
  if (p.citationIndex !== null && turns.length) seen.add((p.citationIndex - 1 + turns.length) % turns.length);
  return [...seen].sort((a, b) => a - b).map((i, k) => ({ turn: turns[i], index: k + 1 }));
}

export function BlockCard(props: Props) {
  const { section, menu, busy, regenerating, turns, locale, strings } = props;
  const report = isReportFormat(section.key) ? section.key : null;
  const point = (p: PointView, body?: string, letter?: string | null) => (
    <SortablePoint
      key={p.id}
      id={p.id}
      text={body ?? p.text}
      persisted={p.persisted}
      flagged={p.flagged}
      testBadge={p.persisted && p.source === 'ai' && isTestResultText(body ?? p.text)}
      sources={pointSources(p, turns)}
      locale={locale}
      strings={strings}
      onSave={(id, text) => props.onSave(id, letter ? formatLetteredPoint(letter, text) : text)}
      onDelete={props.onDelete}
      onJump={props.onJump}
      onPlay={props.onPlay}
      fresh={props.fresh.has(p.id)}
    />
  );
  return (
    <section className="vt-block" id={`summary-section-${section.key}`} data-testid="summary-block" data-regenerating={regenerating || undefined} data-pulse={props.pulse || undefined} aria-label={section.title}>
      <header className="vt-block-header">
        <h3 className="vt-block-title">{section.title}</h3>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="small" aria-label={`${strings.sectionMenu}: ${section.title}`}>
              <MoreHorizontal size={16} aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            <DropdownMenuItem disabled={busy || regenerating} onSelect={() => props.onRegenerate(section.key)}>
              {strings.updateBlock}
            </DropdownMenuItem>
            <DropdownMenuItem disabled={section.points.length === 0} onSelect={() => props.onCopy(section)}>
              {strings.copySection}
            </DropdownMenuItem>
            {menu?.canResize ? <DropdownMenuItem onSelect={menu.onToggleWidth}>{menu.isHalf ? strings.makeFull : strings.makeNarrow}</DropdownMenuItem> : null}
            {menu?.canMoveUp ? <DropdownMenuItem onSelect={() => menu.onMove(-1)}>{strings.moveUp}</DropdownMenuItem> : null}
            {menu?.canMoveDown ? <DropdownMenuItem onSelect={() => menu.onMove(1)}>{strings.moveDown}</DropdownMenuItem> : null}
            {menu?.canHide ? <DropdownMenuItem onSelect={menu.onHide}>{strings.hide}</DropdownMenuItem> : null}
          </DropdownMenuContent>
        </DropdownMenu>
      </header>
      {report ? (
        <ReportFormatBody {...props} format={report} renderPoint={point} />
      ) : (
        <PlainBody {...props} renderPoint={point} />
      )}
    </section>
  );
}

function PlainBody(props: Props & { renderPoint: (p: PointView) => ReactNode }) {
  const { section, strings } = props;
  const ids = useMemo(() => section.points.map((p) => p.id), [section.points]);
  const drag = usePointDrag([{ letter: null, ids }]);
  const points = orderPoints(section.points, drag.order);
  return (
    <>
      {points.length ? (
        <DndContext sensors={drag.sensors} collisionDetection={closestCenter} onDragEnd={drag.onDragEnd}>
          <SortableContext items={points.map((p) => p.id)} strategy={verticalListSortingStrategy}>
            <ul className="vt-points">{points.map((p) => props.renderPoint(p))}</ul>
          </SortableContext>
        </DndContext>
      ) : (
        <p className="vt-muted">{strings.empty}</p>
      )}
      <AddPointField label={strings.addPoint} onAdd={(t) => props.onAdd(section.key, t)} />
    </>
  );
}

function ReportFormatBody(props: Props & { format: ReportFormat; renderPoint: (p: PointView, body?: string, letter?: string | null) => ReactNode }) {
  const { section, strings, formats, busy } = props;
  const format = props.format;
  const labels = formats.sections[format] ?? [];
  const grouped = groupByLetters(
    labels.map(([l]) => l),
    section.points,
  );
  // Grouping reads the stored order; the dragged order only ranks points inside their letter.
  const drag = usePointDrag(grouped.map((g) => ({ letter: g.letter, ids: g.items.map((i) => i.point.id) })));
  const groups = grouped.map((g) => ({ ...g, items: orderPoints(g.items.map((i) => ({ id: i.point.id, i })), drag.order).map((x) => x.i) }));
  const [opened, setOpened] = useState<string[]>([]);
  const [carryMiss, setCarryMiss] = useState<string[]>([]);
  const named = isNamedFormat(format);
  return (
    <DndContext sensors={drag.sensors} collisionDetection={closestCenter} onDragEnd={drag.onDragEnd}>
      <div className="vt-letters">
        {props.headerRows.length ? (
          <dl className="vt-letter-header">
            {props.headerRows.map(([k, v]) => (
              <div key={k}>
                <dt>{k}</dt>
                <dd>{v}</dd>
              </div>
            ))}
          </dl>
        ) : null}
        {groups.map((g) => {
          const label = labels.find(([l]) => l === g.letter)?.[1] ?? g.letter;
          const optional = OPTIONAL_LETTERS[format]?.includes(g.letter) ?? false;
          if (optional && g.items.length === 0 && !opened.includes(g.letter)) {
            return (
              <div key={g.letter} className="vt-letter-group vt-letter-folded">
                <span className="vt-letter-label">{named ? label : `${g.letter} · ${label}`}</span>
                <Button variant="ghost" size="small" onClick={() => setOpened((o) => [...o, g.letter])}>
                  {strings.addEvent}
                </Button>
              </div>
            );
          }
          const carry = CARRY_LETTERS[format]?.includes(g.letter) && g.items.length === 0 && !busy;
          const observed = OBSERVED_LETTER[format] === g.letter && !busy && !g.items.some((i) => i.point.source === 'manual');
          return (
            <div key={g.letter} className="vt-letter-group" data-letter={g.letter}>
              <div className="vt-letter-label">
                {named ? null : <span className="vt-letter">{g.letter}</span>}
                {label}
              </div>
              {g.items.length ? (
                <SortableContext items={g.items.map((i) => i.point.id)} strategy={verticalListSortingStrategy}>
                  <ul className="vt-points">{g.items.map((i) => props.renderPoint(i.point, i.body, parseLetteredPoint(i.point.text).letter ?? g.letter))}</ul>
                </SortableContext>
              ) : null}
              {observed ? (
                <p className="vt-prompt">
                  <strong>{strings.observedTitle}</strong> {strings.observedBody}
                </p>
              ) : null}
              {carry ? (
                <p className="vt-prompt">
                  {carryMiss.includes(g.letter) ? (
                    strings.notInEarlier
                  ) : (
                    <>
                      <Button
                        variant="outline"
                        size="small"
                        onClick={async () => {
                          if (!(await props.onCarryOver(section.key, g.letter))) setCarryMiss((m) => [...m, g.letter]);
                        }}
                      >
                        {strings.takeFromPrevious}
                      </Button>{' '}
                      {strings.confirmOrEdit}
                    </>
                  )}
                </p>
              ) : null}
              <AddPointField label={`${strings.addPoint}: ${label}`} onAdd={(t) => props.onAdd(section.key, formatLetteredPoint(g.letter, t))} />
            </div>
          );
        })}
      </div>
    </DndContext>
  );
}
