// The month grid: six weeks, up to three chips a day, quick add, and the narrow-window dots.
import { Inbox, Plus } from 'lucide-react';
import { Button } from '@/ui/Button';
import { type DateKey, addDays, startOfWeek, weekdayIndex } from '../lib/dates';
import { formatTimeOfDay, formatWeekdayShort } from '../lib/format';
import { dayStatus } from '../lib/holidays';
import { eventColor, eventHue } from '../lib/eventColors';
import { itemTitle } from '../lib/itemText';
import { firstOfMonth } from '../lib/calendarNav';
import type { ViewProps } from './viewTypes';
import { css } from './styles';

interface Props {
  view: ViewProps;
  cursor: DateKey;
  mondayFirst: boolean;
  onCreate: () => void;
}

const CHIPS = 3;

export function MonthView({ view, cursor, mondayFirst, onCreate }: Props) {
  const { S, locale, today, actions } = view;
  const first = firstOfMonth(cursor);
  const start = startOfWeek(first, mondayFirst);
  const cells = Array.from({ length: 42 }, (_, i) => addDays(start, i));
  const month = first.slice(0, 7);
  const inMonth = cells.filter((d) => d.startsWith(month));
  const empty = view.hasAnyItems && inMonth.every((d) => (view.byDate.get(d) ?? []).length === 0);

  const quickAdd = (d: DateKey) => {
    const st = dayStatus(d, view.settings, view.holidays);
    const ranges = view.settings.days[weekdayIndex(d)]?.ranges ?? [];
    actions.createAt(d, st.working && ranges.length ? ranges[0].startHour * 60 : 600);
  };

  return (
    <div className={css.month} data-testid="month-view">
      <div className={css.monthHead}>
        {cells.slice(0, 7).map((d) => (
          <span key={d}>{formatWeekdayShort(d, locale)}</span>
        ))}
      </div>
      <div className={css.monthGrid} style={{ position: 'relative' }}>
        {cells.map((d) => {
          const list = (view.byDate.get(d) ?? []).filter((o) => o.durationMin > 0);
          const off = !dayStatus(d, view.settings, view.holidays).working;
          return (
            <div
              key={d}
              className={css.cell}
              data-testid="month-cell"
              data-date={d}
              data-other={!d.startsWith(month) || undefined}
              data-off={off || undefined}
              onClick={() => (list.length === 0 ? quickAdd(d) : actions.showDay(d))}
            >
              <span className={css.dayNum} data-today={d === today || undefined}>
                {Number(d.slice(8))}
              </span>
              <button
                type="button"
                className={`${css.iconButton} ${css.plus}`}
                style={{ width: 22, height: 22 }}
                aria-label={S.quickAdd}
                onClick={(e) => {
                  e.stopPropagation();
                  quickAdd(d);
                }}
              >
                <Plus size={12} />
              </button>
              {view.narrow ? (
                <span style={{ display: 'flex', gap: 3, alignItems: 'center' }}>
                  {list.slice(0, CHIPS).map((o) => (
                    <span
                      key={`${o.instanceId}-${o.startMin}`}
                      className={css.dot}
                      data-pending={o.status === 'pending' || undefined}
                      style={{ background: eventColor(eventHue(o.clientId || o.clientName), 'accent', view.dark), color: eventColor(eventHue(o.clientId || o.clientName), 'accent', view.dark) }}
                    />
                  ))}
                  {list.length > CHIPS ? <span className={css.muted}>+{list.length - CHIPS}</span> : null}
                </span>
              ) : (
                <>
                  {list.slice(0, CHIPS).map((o) => (
                    <button
                      key={`${o.instanceId}-${o.startMin}`}
                      type="button"
                      className={css.chip}
                      data-testid="month-chip"
                      data-instance={o.instanceId}
                      data-pending={o.status === 'pending' || undefined}
                      onClick={(e) => {
                        e.stopPropagation();
                        actions.select(o, e.currentTarget);
                      }}
                    >
                      {o.booking ? (
                        <Inbox size={10} aria-hidden />
                      ) : (
                        <span className={css.dot} style={{ background: eventColor(eventHue(o.clientId || o.clientName), 'accent', view.dark) }} />
                      )}
                      <span>{formatTimeOfDay(o.startMin, locale)}</span>
                      <span>{itemTitle(o, S, view.hidden)}</span>
                    </button>
                  ))}
                  {list.length > CHIPS ? <span className={css.muted}>{S.moreItems.replace('{n}', String(list.length - CHIPS))}</span> : null}
                </>
              )}
            </div>
          );
        })}
        {empty ? (
          <div className={css.overlay}>
            <div className={css.overlayCard} data-testid="empty-month">
              <strong>{S.emptyMonthTitle}</strong>
              <span className={css.muted}>{S.emptyMonthBody}</span>
              <Button size="small" onClick={onCreate}>
                {S.newAppointment}
              </Button>
            </div>
          </div>
        ) : null}
      </div>
    </div>
  );
}
