// Which schedule command a line is, from the keyed `sched_words` table (all seven languages).
import type { CompiledVocabulary } from '../vocabulary/compile';
import { alternation } from '../vocabulary/phrase';
import { perGeneration, type Vocabulary } from '../vocabulary/vocabulary';

export type ScheduleKind = 'bookingLink' | 'start' | 'create' | 'move' | 'cancel';
export interface ScheduleCommand {
  kind: ScheduleKind;
  rest: string;
}

export const MAX_SCHEDULE_LINE = 200;
const END = '[\\s.!?…]*$';
const REST = '(?:\\s+(.*?))?';

interface Matchers {
  booking: RegExp;
  start: RegExp[];
  addTo: RegExp[];
  create: RegExp[];
  move: RegExp[];
  cancel: RegExp;
  cancelSoft: RegExp;
  session: RegExp;
  relative: RegExp;
  capitalised: RegExp;
  from: RegExp;
}

const build = (v: CompiledVocabulary): Matchers => {
  const w = (key: string) => alternation(v.keyed.sched_words.get(key) ?? []);
  const opt = (src: string) => `(?:\\s+${src})?`;
  const session = `(?:(?:${w('article')})\\s+)?${w('session')}`;
  const r = (src: string) => new RegExp(`^${src}${END}`, 'iu');
  const of = alternation(v.keyed.time_words.get('of') ?? []);
  return {
    booking: r(
      `(?:${w('booking_verb')}\\s+)?(?:${w('booking_me')}\\s+)?(?:${w('booking_poss')}\\s+)?(?:${w('link_word')}(?:\\s+${w('link_for')}\\s+${w('link_clients')})?\\s+${w('link_prep')}\\s+${w('booking_word')}|${w('booking_word')}[\\s-]*${w('link_word')}|${w('booking_single')})`,
    ),
    start: [
      r(`${w('start')}${opt(w('start_article'))}\\s+${w('start_noun')}${opt(w('with'))}${REST}`),
      r(`${w('bare')}${opt(w('with'))}${REST}`),
      r(`${w('bare_verb')}\\s+${w('bare_noun')}${opt(w('with'))}${REST}`),
    ],
    addTo: [
      r(`${w('add_to')}\\s+${w('add_to_prep')}\\s+${w('calendar')}${opt(session)}${opt(w('with'))}${REST}`),
      r(`${w('add_to')}\\s+(.+?)\\s+${w('add_to_prep')}\\s+${w('calendar')}`),
    ],
    create: [r(`${w('create')}${opt(session)}${opt(w('with'))}${REST}`), r(`${w('create_noun')}\\s+${session}${opt(w('with'))}${REST}`)],
    move: [
      r(`${w('change_verb')}\\s+${w('change_what')}${opt(of)}${opt(session)}${opt(w('with'))}${REST}`),
      r(`${w('move')}${opt(session)}${opt(w('with'))}${REST}`),
    ],
    cancel: r(`${w('cancel')}${REST}`),
    cancelSoft: r(`${w('cancel_soft')}\\s+(.+?)`),
    session: new RegExp(`(?<![\\p{L}\\p{N}])${w('session')}(?![\\p{L}\\p{N}])`, 'iu'),
    relative: new RegExp(
      `(?<![\\p{L}\\p{N}])${alternation([...v.keyed.relative_days.values()].flat())}(?![\\p{L}\\p{N}])`,
      'iu',
    ),
    capitalised: /(?<![\p{L}\p{N}])\p{Lu}/u,
    from: new RegExp(`\\s*${w('from')}${END}`, 'iu'),
  };
};

const matchersOf = perGeneration(build);

export function hasSessionWord(text: string, vocab?: Vocabulary): boolean {
  return matchersOf(vocab).session.test(text);
}

/**
 * `readsAsDate` tells whether a text holds a date (the date reader of the skills), used for the
 * cancel verb's rest.
 */
export function scheduleCommand(line: string, readsAsDate: (text: string) => boolean, vocab?: Vocabulary): ScheduleCommand | null {
  if (line.length > MAX_SCHEDULE_LINE) return null;
  const m = matchersOf(vocab);
  const t = line.trim();
  if (m.booking.test(t)) return { kind: 'bookingLink', rest: '' };
  for (const r of m.start) {
    const hit = r.exec(t);
    if (hit) return { kind: 'start', rest: (hit[1] ?? '').trim() };
  }
  for (const r of [...m.addTo, ...m.create]) {
    const hit = r.exec(t);
    if (hit) return { kind: 'create', rest: (hit[1] ?? '').trim() };
  }
  for (const r of m.move) {
    const hit = r.exec(t);
    if (hit) return { kind: 'move', rest: (hit[1] ?? '').trim() };
  }
  const cancel = m.cancel.exec(t);
  if (cancel) {
    const rest = (cancel[1] ?? '').trim();
    if (m.session.test(rest) || m.relative.test(` ${rest} `) || m.capitalised.test(rest) || readsAsDate(rest)) {
      return { kind: 'cancel', rest: rest.replace(m.from, '').trim() };
    }
  }
  const soft = m.cancelSoft.exec(t);
  if (soft) {
    const rest = soft[1].trim();
    if (m.session.test(rest) || m.relative.test(` ${rest} `) || m.from.test(rest)) return { kind: 'cancel', rest: rest.replace(m.from, '').trim() };
  }
  return null;
}
