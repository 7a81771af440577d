// The product question's panel ("Question"): the choices, then an optional note to the maker,
// the thanks, or the promise not to ask again.
import { useState, useSyncExternalStore } from 'react';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { askChoices, type AskTopic, type Feature } from './asks';
import { MESSAGE_MAX, type ProductQuestions } from './productQuestions';

type Strings = VaxoStrings['ask'];

const nothing = () => () => undefined;

export function questionText(t: AskTopic, s: Strings): string {
  if (t.topic.startsWith('feature:')) {
    const f = t.topic.slice('feature:'.length) as Feature;
    return s.feature(s.features[f] ?? f);
  }
  if (t.topic === 'note_correction') return t.questionKey.includes('_removed_') ? s.questions.note_correction_removed : s.questions.note_correction_edited;
  return s.questions[t.topic as 'notes_quality' | 'pmf' | 'periodic'] ?? '';
}

/** The optional note after a choice; its text starts empty for every question. */
function AnswerForm(p: { question: string; failed: boolean; strings: Strings; onSend: (text: string) => void }) {
  const s = p.strings;
  const [text, setText] = useState('');
  return (
    <form
      className="vt-form"
      onSubmit={(e) => {
        e.preventDefault();
        p.onSend(text);
      }}
    >
      <p>{p.question}</p>
      <Field label={s.yourAnswer} hint={s.hint}>
        <FieldControl>
          {/* The chosen answer's button is gone; the note is where the keyboard goes on. */}
          <textarea className="vt-input" autoFocus rows={3} value={text} maxLength={MESSAGE_MAX} onChange={(e) => setText(e.target.value)} />
        </FieldControl>
      </Field>
      {p.failed ? <p role="alert">{s.failed}</p> : null}
      <Button type="submit">{s.send}</Button>
    </form>
  );
}

/** `focusAfter`: where focus goes on close, since the strip button that opened the panel is gone. */
export function ProductQuestionPanel({ questions, strings: s, focusAfter }: { questions: ProductQuestions | null; strings: Strings; focusAfter?: () => HTMLElement | null | undefined }) {
  const phase = useSyncExternalStore(
    questions ? (cb) => questions.subscribe(cb) : nothing,
    () => questions?.current() ?? null,
    () => null,
  );
  if (!questions || !phase) return null;
  let body: React.ReactNode;
  if (phase.kind === 'thanks') body = <p>{phase.wrote ? s.thanksPassed : s.thanks}</p>;
  else if (phase.kind === 'muted') body = <p>{s.muted}</p>;
  else if (phase.kind === 'choices')
    body = (
      <>
        <p>{questionText(phase.topic, s)}</p>
        <div className="vx-ask-choices" role="group" aria-label={questionText(phase.topic, s)}>
          {askChoices(phase.topic.topic).map((c) => (
            <Button key={c} variant="outline" size="small" onClick={() => questions.choose(c)}>
              {s.choices[c as keyof Strings['choices']] ?? c}
            </Button>
          ))}
        </div>
      </>
    );
  else body = <AnswerForm key={phase.topic.questionKey} question={questionText(phase.topic, s)} failed={phase.failed} strings={s} onSend={(t) => void questions.send(t)} />;
  const asking = phase.kind === 'choices' || phase.kind === 'text';
  return (
    <Dialog open onOpenChange={(o) => !o && questions.leave()}>
      <DialogContent className="vx-ask-panel" aria-describedby={undefined} focusAfter={focusAfter}>
        <DialogTitle>{s.title}</DialogTitle>
        {body}
        <DialogActions>
          {asking ? (
            <Button variant="ghost" size="small" onClick={() => questions.mute()}>
              {s.mute}
            </Button>
          ) : (
            <Button variant="ghost" size="small" onClick={() => questions.leave()}>
              {s.close}
            </Button>
          )}
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
