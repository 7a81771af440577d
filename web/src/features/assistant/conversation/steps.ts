// The lines of an answer in progress: each step the service reported, the last one still running.
import { formatPlural } from '@/i18n';
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import { dayLongMonth } from '../commands/dates';
import type { InterfaceLocale } from '../grammar/intents';
import type { Step } from './answer';

export type StepStrings = VaxoAssistantStrings['steps'];

export interface StepLine {
  text: string;
  running: boolean;
}

/** One step's text, done or still running. */
export function stepText(step: Step, running: boolean, s: StepStrings, locale: InterfaceLocale): string {
  const pick = (t: { done: string; running: string }) => (running ? t.running : t.done);
  switch (step.key) {
    case 'transcript':
    case 'request':
    case 'supervision':
    case 'schedule':
    case 'insights':
      return pick(s[step.key]);
    case 'boundary':
      return s.boundary;
    case 'context': {
      const t = step.portrait ? s.contextPortrait : s.context;
      return formatPlural(locale, step.notes, running ? t.running : t.done);
    }
    case 'open_session': {
      const date = dayLongMonth(step.date, locale);
      return date ? (running ? s.openSessionOn.running(date) : s.openSessionOn.done(date)) : pick(s.openSession);
    }
    case 'facts':
      return running
        ? formatPlural(locale, step.sessions, s.facts.running)
        : s.facts.done(formatPlural(locale, step.items, s.facts.items), formatPlural(locale, step.sessions, s.facts.sessions));
    case 'search':
      if (running) return s.search.running;
      return step.clients > 0 ? formatPlural(locale, step.clients, s.search.found) : s.search.done;
  }
}

/** The steps in the order they came, only the last one running. */
export function stepLines(steps: readonly Step[], s: StepStrings, locale: InterfaceLocale): StepLine[] {
  return steps.map((step, i) => {
    const running = i === steps.length - 1;
    return { text: stepText(step, running, s, locale), running };
  });
}
