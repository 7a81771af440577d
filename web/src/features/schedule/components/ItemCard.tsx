// One item on the week grid: its name, subtitle and a corner icon for the kinds worth telling apart.
import type { CSSProperties, PointerEvent as ReactPointerEvent } from 'react';
import { Lock, MapPin, Repeat, Inbox } from 'lucide-react';
import { itemColors, itemLook, itemTitle, subtitle } from '../lib/itemText';
import type { Occurrence } from '../lib/types';
import type { ViewProps } from './viewTypes';
import { isOver } from './viewTypes';
import { css } from './styles';

interface Props {
  o: Occurrence;
  view: ViewProps;
  style: CSSProperties;
  dragging: boolean;
  onPointerDown?: (e: ReactPointerEvent<HTMLButtonElement>) => void;
  onClick: (anchor: HTMLElement) => void;
}

export function ItemCard({ o, view, style, dragging, onPointerDown, onClick }: Props) {
  const look = itemLook(o, isOver(o, view.today, view.nowMin));
  const Icon = o.kind === 'block' ? Lock : o.booking ? Inbox : o.mode === 'offline' ? MapPin : o.recurring ? Repeat : null;
  const title = itemTitle(o, view.S, view.hidden);
  const sub = subtitle(o, view.S);
  return (
    <button
      type="button"
      className={css.card}
      data-testid="week-item"
      data-instance={o.instanceId}
      data-look={look}
      data-dragging={dragging || undefined}
      data-cont-before={o.blockSpan?.continuesBefore || undefined}
      data-cont-after={o.blockSpan?.continuesAfter || undefined}
      aria-label={`${title}, ${sub}`}
      style={{ ...itemColors(o, look, view.dark), ...style } as CSSProperties}
      onPointerDown={onPointerDown}
      onClick={(e) => onClick(e.currentTarget)}
    >
      <span className={css.cardTitle}>
        <span>{title}</span>
        {Icon ? <Icon size={12} className={css.cardIcon} aria-hidden /> : null}
      </span>
      <span className={css.cardSub}>{sub}</span>
    </button>
  );
}
