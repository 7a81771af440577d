// The practice survey's panel: the invitation, then one question at a time with "Skip", a typed
// answer where a choice asks for one, and the thanks at the end.
import { useState, useSyncExternalStore } from 'react';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import type { PracticeSurvey } from './practiceSurvey';
import { CHOICES, CITY_MAX, position, type Question } from './survey';

type Strings = VaxoStrings['survey'];

const nothing = () => () => undefined;

/** The choices of a question with their labels; the city offers the guess from the time zone. */
function choices(q: Question, s: Strings, cityGuess: string | null): [string, string][] {
  switch (q) {
    case 'years':
      return CHOICES.years.map((v, i) => [v, s.years[i]]);
    case 'clients':
      return CHOICES.clients.map((v) => [v, s.clients[v]]);
    case 'format':
      return CHOICES.format.map((v) => [v, s.format[v]]);
    case 'city':
      return [...(cityGuess ? ([[cityGuess, cityGuess]] as [string, string][]) : []), ['', s.anotherCity]];
    case 'supervise':
      return [
        ['yes', s.yes],
        ['no', s.no],
      ];
    case 'notes':
      return CHOICES.notes.map((v) => [v, s.notes[v]]);
    case 'source':
      return CHOICES.source.map((v) => [v, s.source[v]]);
  }
}

/** The choice a typed answer belongs to, and what the field asks. */
function typedChoice(q: Question, s: Strings): { choice: string; prompt: string; max?: number } {
  if (q === 'city') return { choice: '', prompt: s.typeCity, max: CITY_MAX };
  if (q === 'notes') return { choice: 'other_software', prompt: s.otherSoftware };
  return { choice: 'other', prompt: s.sourceOther };
}

export interface PracticeSurveyPanelProps {
  survey: PracticeSurvey | null;
  strings: Strings;
  cityGuess: string | null;
  /** Where focus goes on close: the strip button that opened the panel is gone by then. */
  focusAfter?: () => HTMLElement | null | undefined;
}

export function PracticeSurveyPanel({ survey, strings: s, cityGuess, focusAfter }: PracticeSurveyPanelProps) {
  const phase = useSyncExternalStore(
    survey ? (cb) => survey.subscribe(cb) : nothing,
    () => survey?.current() ?? null,
    () => null,
  );
  const [text, setText] = useState('');
  if (!survey || !phase || phase.kind === 'declined') return null;
  const close = () => survey.close();
  let title = '';
  let body: React.ReactNode = null;
  let actions: React.ReactNode = null;
  if (phase.kind === 'intro') {
    body = <p>{s.intro}</p>;
    actions = (
      <>
        <Button onClick={() => survey.accept()}>{s.sure}</Button>
        <Button variant="ghost" onClick={() => survey.decline()}>
          {s.notNow}
        </Button>
      </>
    );
  } else if (phase.kind === 'end') {
    body = <p>{phase.askedSupervise ? s.thanksSupervise : s.thanks}</p>;
    actions = <Button onClick={close}>{s.close}</Button>;
  } else {
    const q = phase.queue[0];
    const { i, n } = position(phase);
    title = s.counter(i, n);
    const typed = typedChoice(q, s);
    body = (
      <>
        <p className="vx-survey-question">{s.questions[q]}</p>
        {phase.failed ? (
          <p role="alert" className="vx-survey-failed">
            {s.failed}
          </p>
        ) : null}
        {phase.typing ? (
          <form
            className="vt-form"
            onSubmit={(e) => {
              e.preventDefault();
              const value = text;
              void survey.submitText(typed.choice, value).then(() => setText(''));
            }}
          >
            <Field label={typed.prompt}>
              <FieldControl>
                <input autoFocus value={text} maxLength={typed.max} onChange={(e) => setText(e.target.value)} />
              </FieldControl>
            </Field>
            <Button type="submit" disabled={!text.trim()}>
              {s.send}
            </Button>
          </form>
        ) : (
          // Keyed by the question: the answered choice is gone, so focus starts again on the next question's first.
          <div key={q} className="vx-survey-choices" role="group" aria-label={s.questions[q]}>
            {choices(q, s, cityGuess).map(([value, label], i) => (
              <Button key={value || '-'} variant="outline" size="small" autoFocus={i === 0} onClick={() => void survey.choose(value)}>
                {label}
              </Button>
            ))}
          </div>
        )}
      </>
    );
    actions = (
      <Button variant="ghost" size="small" onClick={() => survey.skip()}>
        {s.skip}
      </Button>
    );
  }
  return (
    <Dialog open onOpenChange={(o) => !o && close()}>
      <DialogContent className="vx-survey-panel" aria-describedby={undefined} focusAfter={focusAfter}>
        <DialogTitle>{title || s.offer}</DialogTitle>
        {body}
        <DialogActions>{actions}</DialogActions>
      </DialogContent>
    </Dialog>
  );
}
