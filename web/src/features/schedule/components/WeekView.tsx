// The week time grid: hour rows, items in columns, buffers, the ghost slot, dragging and the now line.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { Globe, X } from 'lucide-react';
import { Button } from '@/ui/Button';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/ui/Tooltip';
import { type DateKey, weekdayIndex } from '../lib/dates';
import { formatTimeOfDay, formatWeekdayShort } from '../lib/format';
import { dayStatus } from '../lib/holidays';
import type { HourRange } from '../lib/settings';
import type { Occurrence } from '../lib/types';
import { dropMoves, dropOverlaps, ghostStart, hourRange, itemBox, layoutColumns, rowHeight, snapStart } from '../lib/weekLayout';
import { ItemCard } from './ItemCard';
import type { ViewProps } from './viewTypes';
import { css } from './styles';

export interface ZoneColumn {
  deviceName: string;
  secondName: string | null;
  /** Whole hours the second zone is ahead of the device. */
  diffHours: number;
  tooltip: string;
  onToggle: () => void;
}

interface Props {
  view: ViewProps;
  days: DateKey[];
  zone: ZoneColumn;
  emptyCard: { show: boolean; onDismiss: () => void; onCreate: () => void };
}

const DRAG_START_PX = 4;
const NOW_REFRESH_MS = 30_000;

interface Drag {
  o: Occurrence;
  startX: number;
  startY: number;
  grab: number;
  active: boolean;
  day: DateKey;
  startMin: number;
  bad: boolean;
}

function workingRanges(days: DateKey[], view: ViewProps): HourRange[] {
  const out: HourRange[] = [];
  for (const d of days) {
    if (!dayStatus(d, view.settings, view.holidays).working) continue;
    out.push(...(view.settings.days[weekdayIndex(d)]?.ranges ?? []));
  }
  return out;
}

export function WeekView({ view, days, zone, emptyCard }: Props) {
  const { S, locale, today } = view;
  const scroller = useRef<HTMLDivElement>(null);
  const columns = useRef(new Map<DateKey, HTMLDivElement>());
  const [gridHeight, setGridHeight] = useState<number | null>(null);
  const [ghost, setGhost] = useState<{ day: DateKey; startMin: number } | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const swallowClick = useRef(false);
  const [nowMin, setNowMin] = useState(view.nowMin);

  useEffect(() => setNowMin(view.nowMin), [view.nowMin]);
  useEffect(() => {
    const t = setInterval(() => {
      const d = new Date();
      setNowMin(d.getHours() * 60 + d.getMinutes());
    }, NOW_REFRESH_MS);
    return () => clearInterval(t);
  }, []);

  const items = useMemo(() => days.flatMap((d) => view.byDate.get(d) ?? []), [days, view.byDate]);
  const range = useMemo(() => hourRange(workingRanges(days, view), items), [days, view, items]);
  const row = rowHeight(gridHeight, range);
  const hours = range.endHour - range.startHour;
  const step = Math.max(5, view.settings.gridStepMin);

  useLayoutEffect(() => {
    const el = scroller.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(() => setGridHeight(el.clientHeight));
    ro.observe(el);
    setGridHeight(el.clientHeight || null);
    return () => ro.disconnect();
  }, []);

  // On first display the current time sits a little below the top.
  const scrolled = useRef(false);
  useEffect(() => {
    const el = scroller.current;
    if (!el || scrolled.current || !days.includes(today)) return;
    scrolled.current = true;
    el.scrollTop = Math.max(0, (nowMin / 60 - range.startHour) * row - 180);
  }, [days, today, nowMin, range.startHour, row]);

  const yIn = (day: DateKey, clientY: number) => {
    const col = columns.current.get(day);
    return col ? clientY - col.getBoundingClientRect().top : 0;
  };

  const dayAt = (clientX: number): DateKey | null => {
    for (const [d, el] of columns.current) {
      const r = el.getBoundingClientRect();
      if (clientX >= r.left && clientX < r.right) return d;
    }
    return null;
  };

  const startDrag = (o: Occurrence, e: ReactPointerEvent<HTMLButtonElement>) => {
    if (e.button !== 0 || e.metaKey || e.ctrlKey || o.booking || o.blockSpan) return;
    const top = e.currentTarget.getBoundingClientRect().top;
    const d: Drag = { o, startX: e.clientX, startY: e.clientY, grab: e.clientY - top - 2, active: false, day: o.dateKey, startMin: o.startMin, bad: false };
    setDrag(d);
  };

  useEffect(() => {
    if (!drag) return;
    const move = (e: PointerEvent) => {
      setDrag((cur) => {
        if (!cur) return cur;
        const moved = Math.hypot(e.clientX - cur.startX, e.clientY - cur.startY) >= DRAG_START_PX;
        if (!cur.active && !moved) return cur;
        const day = dayAt(e.clientX) ?? cur.day;
        const startMin = snapStart(yIn(day, e.clientY), cur.grab, range, row, step, cur.o.durationMin);
        const bad = dropOverlaps(view.byDate.get(day) ?? [], cur.o, startMin);
        return { ...cur, active: true, day, startMin, bad };
      });
    };
    const up = () => {
      setDrag((cur) => {
        if (cur?.active) {
          swallowClick.current = true;
          setTimeout(() => (swallowClick.current = false), 0);
          if (dropMoves(view.byDate.get(cur.day) ?? [], cur.o, cur.day, cur.startMin)) view.actions.move(cur.o, cur.day, cur.startMin);
        }
        return null;
      });
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
    };
    // The listeners follow one drag from its press to its release.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [drag !== null]);

  const onColumnMove = (day: DateKey, e: ReactPointerEvent<HTMLDivElement>) => {
    if (drag?.active || e.target !== e.currentTarget) {
      if (ghost) setGhost(null);
      return;
    }
    setGhost({ day, startMin: ghostStart(yIn(day, e.clientY), range, row, step) });
  };

  const ghostLen = Math.max(step, Math.min(view.settings.sessionDurationMin, range.endHour * 60 - (ghost?.startMin ?? 0)));
  const nowVisible = days.includes(today) && nowMin >= range.startHour * 60 && nowMin <= range.endHour * 60;
  const nowTop = (nowMin / 60 - range.startHour) * row;
  const todayIndex = days.indexOf(today);
  const secondHour = (h: number) => (((h + zone.diffHours) % 24) + 24) % 24;

  return (
    <div className={css.week} data-testid="week-view">
      <div className={css.weekHead}>
        <div className={css.hourHead}>
          <Tooltip>
            <TooltipTrigger asChild>
              <span tabIndex={0}>{zone.deviceName}</span>
            </TooltipTrigger>
            <TooltipContent>{zone.tooltip}</TooltipContent>
          </Tooltip>
          {zone.secondName ? <span>{zone.secondName}</span> : null}
          <button type="button" className={css.iconButton} style={{ width: 24, height: 24 }} aria-label={zone.secondName ? S.removeTimeZone : S.addTimeZone} onClick={zone.onToggle}>
            {zone.secondName ? <X size={12} /> : <Globe size={12} />}
          </button>
        </div>
        {days.map((d) => {
          const st = dayStatus(d, view.settings, view.holidays);
          return (
            <div key={d} className={css.dayHead} data-today={d === today || undefined}>
              <div>
                {formatWeekdayShort(d, locale)} {Number(d.slice(8))}
              </div>
              {st.timeOffLabel ? <span className={css.offBadge}>{st.timeOffLabel}</span> : null}
            </div>
          );
        })}
      </div>
      <div className={css.gridScroll} ref={scroller} onScroll={() => ghost && setGhost(null)}>
        <div className={css.grid} style={{ height: hours * row + 1 }}>
          <div className={css.hours}>
            {Array.from({ length: hours + 1 }, (_, i) => range.startHour + i).map((h) => (
              <span key={h} className={css.hourLabel} style={{ top: Math.max(6, (h - range.startHour) * row) }}>
                {formatTimeOfDay(h * 60, locale)}
                {zone.secondName ? <span className={css.muted}> · {formatTimeOfDay(secondHour(h) * 60, locale)}</span> : null}
              </span>
            ))}
          </div>
          {days.map((d) => {
            const st = dayStatus(d, view.settings, view.holidays);
            const ranges = st.working ? (view.settings.days[weekdayIndex(d)]?.ranges ?? []) : [];
            const placed = layoutColumns(view.byDate.get(d) ?? []);
            return (
              <div
                key={d}
                className={css.dayCol}
                data-testid="week-day"
                data-date={d}
                data-today={d === today || undefined}
                ref={(el) => {
                  if (el) columns.current.set(d, el);
                  else columns.current.delete(d);
                }}
                onPointerMove={(e) => onColumnMove(d, e)}
                onPointerLeave={() => setGhost(null)}
                onClick={(e) => {
                  if (e.target !== e.currentTarget || swallowClick.current) return;
                  view.actions.createAt(d, ghostStart(yIn(d, e.clientY), range, row, step));
                }}
              >
                {Array.from({ length: hours }, (_, i) => (
                  <div key={i} className={css.hourLine} style={{ top: i * row }} />
                ))}
                {offShades(ranges, range).map(([from, to]) => (
                  <div key={from} className={css.offShade} style={{ top: (from / 60 - range.startHour) * row, height: ((to - from) / 60) * row }} />
                ))}
                {view.settings.bufferMin > 0
                  ? placed.map(({ item }) => {
                      const end = item.startMin + item.durationMin;
                      if (end <= range.startHour * 60 || end >= range.endHour * 60 || item.status === 'declined') return null;
                      return (
                        <div
                          key={`b-${item.instanceId}-${item.startMin}`}
                          className={css.buffer}
                          style={{ top: (end / 60 - range.startHour) * row, height: (Math.min(view.settings.bufferMin, range.endHour * 60 - end) / 60) * row }}
                        />
                      );
                    })
                  : null}
                {placed.map(({ item, column, columns: count }) => {
                  const box = itemBox(item, range, row);
                  if (!box) return null;
                  const width = 100 / count;
                  return (
                    <ItemCard
                      key={`${item.instanceId}-${item.startMin}-${item.dateKey}`}
                      o={item}
                      view={view}
                      dragging={drag?.active === true && drag.o.instanceId === item.instanceId}
                      style={{ top: box.top, height: box.height, left: `calc(${column * width}% + 2px)`, width: `calc(${width}% - 4px)` }}
                      onPointerDown={(e) => startDrag(item, e)}
                      onClick={(anchor) => {
                        if (swallowClick.current) return;
                        view.actions.select(item, anchor);
                      }}
                    />
                  );
                })}
                {ghost?.day === d && !drag?.active ? (
                  <div className={css.ghost} style={{ top: (ghost.startMin / 60 - range.startHour) * row, height: (ghostLen / 60) * row }}>
                    {formatTimeOfDay(ghost.startMin, locale)}
                  </div>
                ) : null}
                {drag?.active && drag.day === d ? (
                  <div
                    className={css.preview}
                    data-testid="drag-preview"
                    data-bad={drag.bad || undefined}
                    style={{ top: (drag.startMin / 60 - range.startHour) * row + 2, height: Math.max(20, (drag.o.durationMin / 60) * row - 4) }}
                  />
                ) : null}
              </div>
            );
          })}
          {nowVisible ? (
            <>
              <div className={css.nowLine} style={{ top: nowTop }} />
              <div
                className={css.nowToday}
                style={{ top: nowTop, left: `calc(78px + (100% - 78px) * ${todayIndex / days.length})`, width: `calc((100% - 78px) / ${days.length})` }}
              />
              <div className={css.nowDot} style={{ top: nowTop, left: `calc(78px + (100% - 78px) * ${todayIndex / days.length})` }} />
              <span className={css.nowLabel} style={{ top: nowTop }}>
                {formatTimeOfDay(nowMin, locale)}
              </span>
            </>
          ) : null}
        </div>
        {emptyCard.show ? (
          <div className={css.overlay}>
            <div className={css.overlayCard} data-testid="empty-week">
              <strong>{S.emptyWeekTitle}</strong>
              <span className={css.muted}>{S.emptyWeekBody}</span>
              <div className={css.footer}>
                <Button variant="ghost" size="small" onClick={emptyCard.onDismiss}>
                  {S.dismiss}
                </Button>
                <Button size="small" onClick={emptyCard.onCreate}>
                  {S.newAppointment}
                </Button>
              </div>
            </div>
          </div>
        ) : null}
      </div>
    </div>
  );
}

/** The parts of the hour range outside the day's working ranges, in minutes. */
function offShades(ranges: HourRange[], range: HourRange): Array<[number, number]> {
  const out: Array<[number, number]> = [];
  let at = range.startHour * 60;
  for (const r of [...ranges].sort((a, b) => a.startHour - b.startHour)) {
    const from = Math.max(at, range.startHour * 60);
    const to = Math.min(r.startHour * 60, range.endHour * 60);
    if (to > from) out.push([from, to]);
    at = Math.max(at, r.endHour * 60);
  }
  if (at < range.endHour * 60) out.push([at, range.endHour * 60]);
  return out;
}
