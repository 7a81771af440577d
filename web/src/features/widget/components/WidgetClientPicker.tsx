// The widget's client picker: the fresh suggestions first, the full list from the main window on demand.
import { forwardRef } from 'react';
import type { Strings } from '@/i18n';
import { RecordingPicker, type PickerEntry } from '@/features/recording';
import { Avatar } from '@/ui/Avatar';
import type { ChoiceItem } from '@/features/quickStart';

export type PickerView = { kind: 'short'; items: ChoiceItem[] } | { kind: 'full'; clients: PickerEntry[] | null };

interface Props {
  view: PickerView;
  strings: Strings;
  currentClientId: string | null;
  createBusy: boolean;
  onPick: (c: { id: string; label: string; avatar: string }) => void;
  onOther: () => void;
  onCreate: (name: string) => Promise<boolean>;
  onEscape: () => void;
}

export const WidgetClientPicker = forwardRef<HTMLDivElement, Props>(function WidgetClientPicker(p, ref) {
  const q = p.strings.quickStart;
  return (
    <div ref={ref} className="vt-widget-picker" data-testid="widget-picker" data-view={p.view.kind}>
      {p.view.kind === 'short' ? (
        <div className="vt-widget-picker-short" role="listbox">
          {p.view.items.map((c) => (
            <button key={c.id} type="button" role="option" aria-selected={false} className="vt-picker-row" data-testid="widget-suggestion" onClick={() => p.onPick(c)}>
              <Avatar colorKey={c.id} name={c.label} size={24} picture={c.avatar || null} />
              <span className="vt-picker-name">{c.label}</span>
              {c.meta ? <span className="vt-picker-meta">{c.meta}</span> : null}
            </button>
          ))}
          <button type="button" className="vt-picker-row" data-testid="widget-other-client" onClick={p.onOther}>
            {q.otherClient}
          </button>
        </div>
      ) : (
        <RecordingPicker
          clients={p.view.clients}
          texts={q.picker}
          currentClientId={p.currentClientId}
          createBusy={p.createBusy}
          onRecord={(c) => p.onPick({ id: c.id, label: c.displayName, avatar: c.avatarUrl ?? '' })}
          onCreateClient={p.onCreate}
          onEscapeExhausted={p.onEscape}
        />
      )}
    </div>
  );
});
