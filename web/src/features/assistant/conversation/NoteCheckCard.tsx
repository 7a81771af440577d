// A note check's card: support and counterpoints for the note, or the question starters, with
// delete and (once the note changed) update.
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { track } from '@/analytics';
import { Button } from '@/ui/Button';
import type { AnswerMessage } from './answer';
import type { ConversationStore } from './store';

export interface NoteCheckCardProps {
  m: AnswerMessage;
  store: ConversationStore;
  strings: VaxoStrings['check'];
  /** The note changed since this check. */
  stale: boolean;
}

function Section({ title, items, mark }: { title: string; items: string[]; mark: string }) {
  if (!items.length) return null;
  return (
    <section className="vx-check-section">
      <h4>{title}</h4>
      <ul>
        {items.map((t, i) => (
          <li key={i} data-mark={mark}>
            {t}
          </li>
        ))}
      </ul>
    </section>
  );
}

export function NoteCheckCard({ m, store, strings: s, stale }: NoteCheckCardProps) {
  if (m.status === 'progress') return <p className="vx-writing">{s.running}</p>;
  if (m.starters) {
    return (
      <div className="vx-check">
        <p>{s.startersIntro}</p>
        <div className="vx-chips">
          {s.starters.map((q, i) => (
            <Button
              key={q}
              variant="outline"
              size="small"
              onClick={() => {
                track('reflect_starter_picked', { index: i });
                void store.send(q, 'suggestion');
              }}
            >
              {q}
            </Button>
          ))}
        </div>
      </div>
    );
  }
  const c = m.check;
  if (!c) return null;
  return (
    <div className="vx-check">
      {c.distress ? (
        <>
          <p className="vx-check-lead">{s.youWrote}</p>
          <blockquote>{c.distress}</blockquote>
        </>
      ) : (
        <>
          {c.retelling ? <p>{c.retelling}</p> : null}
          {c.noQuotes || (!c.support.length && !c.against.length) ? <p className="vx-check-note">{s.noQuotes}</p> : null}
          <Section title={s.support} items={c.support} mark="+" />
          <Section title={s.against} items={c.against} mark="−" />
          <Section title={s.questions} items={c.questions} mark="?" />
          <Section title={s.risk} items={c.risk} mark="!" />
          <Section title={s.alternatives} items={c.alternatives} mark="~" />
          {c.risk.length ? <p className="vx-check-note">{s.noRisk}</p> : null}
          {c.dropped === 1 ? <p className="vx-check-note">{s.droppedOne}</p> : c.dropped > 1 ? <p className="vx-check-note">{s.droppedMany(c.dropped)}</p> : null}
          {c.noPack ? <p className="vx-check-note">{s.noPack}</p> : null}
          <p className="vx-check-note">{s.hypothesisNote}</p>
        </>
      )}
      <div className="vx-check-actions">
        {stale ? (
          <>
            <span className="vt-tag">{s.noteChanged}</span>
            <Button variant="outline" size="small" onClick={() => void store.noteCheck(true, 'click')}>
              {s.update}
            </Button>
          </>
        ) : null}
        {m.checkNoteId ? (
          <Button variant="ghost" size="small" onClick={() => void store.deleteCheck(m.id)}>
            {s.deleteAnswer}
          </Button>
        ) : null}
      </div>
    </div>
  );
}

/** "Think deeper" shows once the last answer of a note-check thread is a finished check or chat answer. */
export function showsThinkDeeper(store: ConversationStore): boolean {
  const t = store.get().thread;
  if (t.mode !== 'reflect' || store.busy()) return false;
  const last = [...t.messages].reverse().find((x) => x.role === 'vaxo') as AnswerMessage | undefined;
  return !!last && last.status === 'done' && !last.starters;
}
