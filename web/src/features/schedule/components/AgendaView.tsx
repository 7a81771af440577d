// The agenda: what needs attention in the next two weeks, then the cursor day by part of the day.
import { AlertTriangle, Lock, MoreHorizontal, Video } from 'lucide-react';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { type DateKey, addDays } from '../lib/dates';
import { formatDayMonth, formatTimeOfDay, formatWeekdayShort } from '../lib/format';
import { itemTitle, subtitle } from '../lib/itemText';
import type { Occurrence } from '../lib/types';
import { isOver, type ViewProps } from './viewTypes';
import { css } from './styles';

interface Props {
  view: ViewProps;
  cursor: DateKey;
  strip: DateKey[];
  onPick: (d: DateKey) => void;
  onCreate: () => void;
}

const ATTENTION_DAYS = 14;

function timeRange(o: Occurrence, locale: string): string {
  return `${formatTimeOfDay(o.startMin, locale)} – ${formatTimeOfDay(o.startMin + o.durationMin, locale)}`;
}

export function AgendaView({ view, cursor, strip, onPick, onCreate }: Props) {
  const { S, locale, actions } = view;
  const attention: Occurrence[] = [];
  for (let i = 0; i <= ATTENTION_DAYS; i += 1) {
    for (const o of view.byDate.get(addDays(cursor, i)) ?? []) {
      if (o.kind === 'appointment' && (o.status === 'pending' || o.status === 'declined') && !o.blockSpan?.continuesBefore) attention.push(o);
    }
  }
  const day = (view.byDate.get(cursor) ?? []).filter((o) => o.durationMin > 0);
  const parts: Array<[string, Occurrence[]]> = [
    [S.morning, day.filter((o) => o.startMin < 720)],
    [S.afternoon, day.filter((o) => o.startMin >= 720 && o.startMin < 1020)],
    [S.evening, day.filter((o) => o.startMin >= 1020)],
  ];
  const name = (o: Occurrence) => itemTitle(o, S, view.hidden);

  const badge = (o: Occurrence) => (o.booking ? S.badgeRequest : o.status === 'pending' ? S.badgeNeedsConfirmation : S.badgeCancelled);

  return (
    <div className={css.agenda} data-testid="agenda-view" data-date={cursor}>
      <div className={css.strip} role="group">
        {strip.map((d) => (
          <button key={d} type="button" className={css.stripDay} aria-pressed={d === cursor} onClick={() => onPick(d)}>
            <div className={css.muted}>{formatWeekdayShort(d, locale)}</div>
            <div style={{ fontWeight: d === view.today ? 700 : 500 }}>{Number(d.slice(8))}</div>
          </button>
        ))}
      </div>

      {attention.length > 0 ? (
        <section className={css.section} aria-label={S.needsAttention} data-testid="needs-attention">
          <h3 className={css.sectionTitle}>
            <AlertTriangle size={14} aria-hidden /> {S.needsAttention} · {attention.length}
          </h3>
          {attention.map((o) => (
            <div key={o.instanceId} className={css.row} data-attention={o.status === 'declined' ? 'danger' : 'warning'} data-testid="attention-row">
              <Avatar name={name(o)} colorKey={o.clientId ?? o.clientName} size={28} picture={o.booking?.photoUrl ?? view.clients.get(o.clientId ?? '')?.avatarUrl} />
              <div className={css.rowMain}>
                <span className={css.rowName}>{name(o)}</span>
                <span className={css.muted}>
                  {formatDayMonth(o.dateKey, locale)} · {timeRange(o, locale)}
                </span>
              </div>
              <span className={css.badge}>{badge(o)}</span>
              <div className={css.rowActions}>
                {o.status === 'pending' ? (
                  <>
                    <Button size="small" onClick={() => actions.confirm(o)}>
                      {S.confirm}
                    </Button>
                    <Button size="small" variant="outline" onClick={() => actions.decline(o)}>
                      {S.decline}
                    </Button>
                  </>
                ) : (
                  <Button size="small" variant="outline" onClick={() => actions.rebook(o)}>
                    {S.rebook}
                  </Button>
                )}
              </div>
            </div>
          ))}
        </section>
      ) : null}

      {day.length === 0 ? (
        <div className={css.empty} data-testid="agenda-empty">
          <strong>{S.noSessionsTitle}</strong>
          <span className={css.muted}>{S.emptyWeekBody}</span>
          <Button onClick={onCreate}>{S.newAppointment}</Button>
        </div>
      ) : (
        parts
          .filter(([, list]) => list.length > 0)
          .map(([title, list]) => (
            <section key={title} className={css.section} aria-label={title}>
              <h3 className={css.sectionTitle}>{title}</h3>
              {list.map((o) => (
                <AgendaRow key={`${o.instanceId}-${o.dateKey}`} o={o} view={view} />
              ))}
            </section>
          ))
      )}
    </div>
  );
}

function AgendaRow({ o, view }: { o: Occurrence; view: ViewProps }) {
  const { S, locale, actions, today } = view;
  const over = isOver(o, today, view.nowMin);
  const declined = o.status === 'declined';
  const showSub = o.kind === 'block' || o.status !== 'confirmed';
  const title = itemTitle(o, S, view.hidden);
  const canStart = !!actions.start && o.kind === 'appointment' && o.dateKey === today && !over && !declined && !!o.clientId;
  const canJoin = o.kind === 'appointment' && o.mode === 'online' && !!o.videoLink && !over && !declined && !canStart;
  const future = !over;
  return (
    <div className={css.row} data-declined={declined || undefined} data-testid="agenda-row" data-instance={o.instanceId} onClick={() => actions.openItem(o)}>
      <span className={css.rowTime}>
        {formatTimeOfDay(o.startMin, locale)}
        <span className={css.muted}> · {o.durationMin}′</span>
      </span>
      {o.kind === 'block' ? (
        <Lock size={20} aria-hidden />
      ) : (
        <Avatar name={title} colorKey={o.clientId ?? o.clientName} size={28} picture={view.clients.get(o.clientId ?? '')?.avatarUrl} />
      )}
      <div className={css.rowMain}>
        <span className={css.rowName} data-declined={declined || undefined}>
          {title}
        </span>
        {showSub ? <span className={css.muted}>{subtitle(o, S)}</span> : null}
      </div>
      <div className={css.rowActions} onClick={(e) => e.stopPropagation()}>
        {over && o.kind === 'appointment' && actions.openPast ? (
          <Button size="small" variant="ghost" onClick={() => actions.openPast?.(o)}>
            {S.open}
          </Button>
        ) : null}
        {canStart ? (
          <Button size="small" onClick={() => actions.start?.(o)} aria-label={S.startSession}>
            {o.videoLink ? <Video size={14} aria-hidden /> : null}
            {view.narrow ? null : S.startSession}
          </Button>
        ) : null}
        {canJoin ? (
          <Button size="small" variant="outline" onClick={() => actions.join(o)} aria-label={S.joinCall}>
            <Video size={14} aria-hidden />
            {view.narrow ? null : S.joinCall}
          </Button>
        ) : null}
        {o.booking ? null : (
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <button type="button" className={css.iconButton} aria-label={S.actionsAria}>
                <MoreHorizontal size={16} />
              </button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              <DropdownMenuItem onSelect={() => actions.edit(o)}>{S.edit}</DropdownMenuItem>
              {o.kind === 'block' ? <DropdownMenuItem onSelect={() => actions.cancel(o)}>{S.remove}</DropdownMenuItem> : null}
              {o.kind === 'appointment' && future && !declined ? (
                <DropdownMenuItem onSelect={() => actions.cancel(o)}>{S.cancelAppointment}</DropdownMenuItem>
              ) : null}
            </DropdownMenuContent>
          </DropdownMenu>
        )}
      </div>
    </div>
  );
}
