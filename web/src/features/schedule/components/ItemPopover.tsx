// The details of one item, shown beside it in the week and month views.
import { Copy, Video } from 'lucide-react';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { currencySymbol } from '../lib/currency';
import { formatDayMonth, formatTimeOfDay } from '../lib/format';
import { itemTitle, placeText, priceText, repeatSummary, subtitle } from '../lib/itemText';
import type { Occurrence } from '../lib/types';
import type { ViewActions } from './viewTypes';
import { css } from './styles';

interface Props {
  S: ScheduleStrings;
  locale: string;
  o: Occurrence;
  hidden: boolean;
  over: boolean;
  canStart: boolean;
  currency: string;
  photo: string | null;
  actions: ViewActions;
  onOpenClient: ((id: string) => void) | null;
  onCopyLink: (link: string) => void;
  onRemove: () => void;
}

export function ItemPopover({ S, locale, o, hidden, over, canStart, currency, photo, actions, onOpenClient, onCopyLink, onRemove }: Props) {
  const span = o.blockSpan;
  const startKey = span?.startDateKey ?? o.dateKey;
  const startMin = span?.startMin ?? o.startMin;
  const dur = span?.durationMin ?? o.durationMin;
  const endKeyOffset = Math.floor((startMin + dur) / 1440);
  const time = `${formatTimeOfDay(startMin, locale)} – ${formatTimeOfDay(startMin + dur, locale)}`;
  const date =
    endKeyOffset > 0 && span
      ? `${formatDayMonth(startKey, locale)} – ${formatDayMonth(new Date(Date.parse(`${startKey}T00:00:00Z`) + endKeyOffset * 86_400_000).toISOString().slice(0, 10), locale)}`
      : formatDayMonth(startKey, locale);
  const repeat = repeatSummary(o.recurrence, S, locale);
  const title = itemTitle(o, S, hidden);
  const pending = o.status === 'pending';

  if (o.kind === 'block') {
    return (
      <div className={css.pop} data-testid="item-popover">
        <strong>{title}</strong>
        <span className={css.muted}>{S.unavailable}</span>
        <span>{time}</span>
        <span>{date}</span>
        {repeat ? <span>{repeat}</span> : null}
        <div className={css.popActions}>
          <Button size="small" variant="outline" onClick={() => actions.edit(o)}>
            {S.edit}
          </Button>
          <Button size="small" variant="ghost" onClick={onRemove}>
            {S.remove}
          </Button>
        </div>
      </div>
    );
  }

  const price = priceText(o.price, currencySymbol(currency), hidden);
  return (
    <div className={css.pop} data-testid="item-popover">
      <div className={css.popHead}>
        <Avatar name={title} colorKey={o.clientId ?? o.clientName} size={32} picture={photo} />
        <div style={{ display: 'flex', flexDirection: 'column', minWidth: 0 }}>
          {o.clientId && onOpenClient ? (
            <button type="button" className={css.linkish} onClick={() => onOpenClient(o.clientId as string)}>
              {title}
            </button>
          ) : (
            <strong>{title}</strong>
          )}
          <span className={css.muted}>{subtitle(o, S)}</span>
        </div>
      </div>
      <span>{time}</span>
      <span>{date}</span>
      <span>{placeText(o, S)}</span>
      {o.booking?.clientEmail ? <span>{o.booking.clientEmail}</span> : null}
      {repeat ? <span>{repeat}</span> : null}
      {price ? <span>{price}</span> : null}
      {o.booking?.clientNote ? (
        <div>
          <div className={css.muted}>{S.fromClient}</div>
          <div className={css.note}>{o.booking.clientNote}</div>
        </div>
      ) : null}
      <div className={css.popActions}>
        {o.booking || pending ? (
          <>
            <Button size="small" onClick={() => actions.confirm(o)} data-testid="popover-confirm">
              {S.confirm}
            </Button>
            <Button size="small" variant="outline" onClick={() => actions.decline(o)} data-testid="popover-decline">
              {S.decline}
            </Button>
            {o.booking ? null : (
              <Button size="small" variant="ghost" onClick={() => actions.edit(o)}>
                {S.edit}
              </Button>
            )}
          </>
        ) : over ? (
          <>
            <Button size="small" variant="outline" onClick={() => (actions.openPast ? actions.openPast(o) : actions.edit(o))}>
              {S.open}
            </Button>
            <Button size="small" variant="ghost" onClick={() => actions.edit(o)}>
              {S.edit}
            </Button>
          </>
        ) : (
          <>
            {canStart ? (
              <Button size="small" onClick={() => actions.start?.(o)}>
                {S.startSession}
              </Button>
            ) : null}
            {o.mode === 'online' ? (
              <>
                <Button size="small" variant="outline" disabled={!o.videoLink} onClick={() => actions.join(o)}>
                  <Video size={14} aria-hidden /> {S.joinCall}
                </Button>
                <button type="button" className={css.iconButton} aria-label={S.copyLink} disabled={!o.videoLink} onClick={() => o.videoLink && onCopyLink(o.videoLink)}>
                  <Copy size={14} />
                </button>
              </>
            ) : null}
            <Button size="small" variant="ghost" onClick={() => actions.edit(o)} data-testid="popover-edit">
              {S.edit}
            </Button>
          </>
        )}
      </div>
    </div>
  );
}
