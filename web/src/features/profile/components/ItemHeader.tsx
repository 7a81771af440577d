// The header of one entry in an editor list: its title, a hide/show switch and a remove button.

export interface ItemHeaderTexts {
  hide: string;
  show: string;
  remove: string;
}

export function ItemHeader(props: { title: string; hidden?: boolean; texts: ItemHeaderTexts; onToggleHidden?: () => void; onRemove?: () => void }) {
  const { title, hidden, texts, onToggleHidden, onRemove } = props;
  return (
    <div className={hidden ? 'vt-item-header vt-item-hidden' : 'vt-item-header'}>
      <span className="vt-item-title">{title}</span>
      {onToggleHidden ? (
        <button type="button" aria-pressed={!!hidden} onClick={onToggleHidden}>
          {hidden ? texts.show : texts.hide}
        </button>
      ) : null}
      {onRemove ? (
        <button type="button" onClick={onRemove}>
          {texts.remove}
        </button>
      ) : null}
    </div>
  );
}
