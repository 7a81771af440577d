// An action card in the dialog thread: what the command will do or did, and its buttons —
// "Do it" / "Cancel", the open button, Undo, the next step; and the write-to-maker card.
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';
import { SegmentedControl } from '@/ui/SegmentedControl';
import type { ActionMessage, ActionStore } from '../commands/actionStore';

export interface ActionCardProps {
  m: ActionMessage;
  actions: ActionStore;
  strings: VaxoAssistantStrings['cards'];
  /** Sends a line as if typed (a choice or an example). */
  send: (text: string) => void;
  /** Puts a line into the input for the user to finish. */
  fill: (text: string) => void;
}

function WriteCard({ m, actions, strings: s }: ActionCardProps) {
  const w = m.write!;
  const locked = w.status === 'sending' || w.status === 'sent';
  if (w.status === 'sent') return <p role="status">{s.sent}</p>;
  return (
    <div className="vx-write">
      <p>{s.writeIntro}</p>
      <SegmentedControl
        label={s.writeTopic}
        value={w.topic}
        options={[
          { value: 'idea', label: s.idea },
          { value: 'problem', label: s.problem },
        ]}
        onChange={(topic) => actions.setWriteTopic(m.id, topic)}
      />
      <Field label={s.writeField} hint={s.writeNoNames}>
        <FieldControl>
          <textarea className="vx-write-text" rows={3} value={w.text} placeholder={s.writePlaceholder} disabled={locked} onChange={(e) => actions.editWrite(m.id, e.target.value)} />
        </FieldControl>
      </Field>
      {w.status === 'failed' && m.resultText ? <p role="alert">{m.resultText}</p> : null}
      <div className="vx-card-buttons">
        <Button size="small" disabled={locked || !w.text.trim()} onClick={() => void actions.sendWrite(m.id)}>
          {s.send}
        </Button>
        <Button size="small" variant="ghost" disabled={locked} onClick={() => actions.cancelWrite(m.id)}>
          {s.cancel}
        </Button>
      </div>
    </div>
  );
}

/** The buttons and texts of the card's current state. */
function StateRow({ m, actions, strings: s }: ActionCardProps) {
  if (m.status === 'pending' && m.safety === 'confirm') {
    return (
      <div className="vx-card-buttons">
        {m.options?.length ? (
          m.options.map((o) => (
            <Button key={o.key} size="small" onClick={() => void actions.confirm(m.id, o.key)}>
              {o.label}
            </Button>
          ))
        ) : (
          <Button size="small" onClick={() => void actions.confirm(m.id)}>
            {s.doIt}
          </Button>
        )}
        <Button size="small" variant="ghost" onClick={() => actions.cancel(m.id)}>
          {s.cancel}
        </Button>
      </div>
    );
  }
  if (m.status === 'pending' && m.openLabel) {
    return (
      <div className="vx-card-buttons">
        <Button size="small" onClick={() => void actions.confirm(m.id)}>
          {m.openLabel}
        </Button>
      </div>
    );
  }
  if (m.status === 'running') return <p className="vx-card-running">{s.running}</p>;
  if (m.status === 'cancelled') return <p className="vx-card-state">{s.cancelled}</p>;
  if (m.status === 'undone') return <p className="vx-card-state">{s.undone}</p>;
  if (m.status === 'failed') return m.resultText ? <p role="alert">{m.resultText}</p> : null;
  if (m.status !== 'done') return null;
  const hasButtons = m.canUndo || !!m.nextLabel;
  return (
    <>
      {m.resultText && !m.write ? <p role="status">{m.resultText}</p> : null}
      {hasButtons ? (
        <div className="vx-card-buttons">
          {m.nextLabel ? (
            <Button size="small" onClick={() => void actions.openNext(m.id)}>
              {m.nextLabel}
            </Button>
          ) : null}
          {m.canUndo ? (
            <Button size="small" variant="outline" onClick={() => void actions.undo(m.id)}>
              {s.undo}
            </Button>
          ) : null}
        </div>
      ) : null}
    </>
  );
}

export function ActionCard(p: ActionCardProps) {
  const { m } = p;
  return (
    <div className="vx-msg vx-card" data-command={m.commandId} data-status={m.status} aria-busy={m.status === 'running'}>
      <p className="vx-card-title">{m.title}</p>
      {m.detail ? <p className="vx-card-detail">{m.detail}</p> : null}
      {m.body?.map((para, i) => (
        <p key={i}>{para}</p>
      ))}
      {m.choices?.length ? (
        <div className="vx-chips">
          {m.choices.map((c) => (
            <Button key={c.text} size="small" variant="outline" onClick={() => p.send(c.text)}>
              {c.label}
            </Button>
          ))}
        </div>
      ) : null}
      {m.examples?.length ? (
        <div className="vx-chips">
          {m.examples.map((e) => (
            <Button key={e.text} size="small" variant="ghost" onClick={() => (e.fill ? p.fill(e.text) : p.send(e.text))}>
              {e.label}
            </Button>
          ))}
        </div>
      ) : null}
      {m.footnote ? <p className="vx-card-detail">{m.footnote}</p> : null}
      {m.write && m.status !== 'cancelled' ? <WriteCard {...p} /> : <StateRow {...p} />}
    </div>
  );
}
