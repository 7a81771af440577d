// Dates and times in schedule commands: "завтра в 18", "5.3", "5 мая", "jeudi à 18h", "next Monday".
import { type DateKey, addDays, makeDateKey, parseDateKey, weekdayIndex } from '@/features/schedule';
import type { CompiledVocabulary } from '../vocabulary/compile';
import { alternation } from '../vocabulary/phrase';
import { perGeneration, type Vocabulary } from '../vocabulary/vocabulary';

const WEEKDAY_KEYS = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun'];
const MONTH_KEYS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];
const NOT_WORD = '(?![\\p{L}\\p{N}])';
const WORD_BEFORE = '(?<![\\p{L}\\p{N}])';

interface DateMatchers {
  dayParts: RegExp;
  relative: Array<[number, RegExp]>;
  numeric: RegExp;
  dayMonth: RegExp;
  monthDay: RegExp;
  monthOf: (word: string) => number | null;
  weekdays: Array<[number, RegExp]>;
  noon: RegExp;
  atTime: RegExp;
  bareTime: RegExp;
  pm: RegExp;
  am: RegExp;
  night: RegExp;
}

const build = (v: CompiledVocabulary): DateMatchers => {
  const time = v.keyed.time_words;
  const forms = (k: string) => time.get(k) ?? [];
  const rel = v.keyed.relative_days;
  const at = alternation(forms('at'));
  const near = alternation(forms('near'));
  const suffix = alternation(forms('suffix'));
  const suffixBare = alternation(forms('suffix_bare'));
  const dayPart = alternation([...forms('am'), ...forms('pm'), ...forms('night')]);
  const monthForms = MONTH_KEYS.map((k) => v.keyed.months.get(k) ?? []);
  return {
    dayParts: new RegExp(`(?<=\\s)${dayPart}(?=\\s)`, 'giu'),
    relative: ([['day_after', 2], ['tomorrow', 1], ['today', 0]] as const).map(([k, n]) => [n, new RegExp(`\\s${alternation(rel.get(k) ?? [])}${NOT_WORD}`, 'iu')]),
    numeric: new RegExp(`(?<!${WORD_BEFORE}${at}\\s+)(?<![\\d.:/])(\\d{1,2})[./](\\d{1,2})(?:[./](\\d{4}|\\d{2}))?(?![\\d:])`, 'gu'),
    dayMonth: new RegExp(`${WORD_BEFORE}(\\d{1,2})(?:\\s+${alternation(forms('of'))})?\\s+(\\p{L}+)`, 'giu'),
    monthDay: new RegExp(`${WORD_BEFORE}(\\p{L}+)\\s+(\\d{1,2})(?!\\d)`, 'giu'),
    monthOf: (word) => {
      const w = word.toLowerCase();
      const i = monthForms.findIndex((list) => list.some((f) => w.startsWith(f)));
      return i < 0 ? null : i + 1;
    },
    weekdays: WEEKDAY_KEYS.map((k, i) => [i, new RegExp(`${WORD_BEFORE}${alternation(v.keyed.weekdays.get(k) ?? [])}${NOT_WORD}`, 'iu')]),
    noon: new RegExp(`${WORD_BEFORE}(?:${at}\\s+)?${alternation(forms('noon'))}${NOT_WORD}`, 'iu'),
    atTime: new RegExp(
      `${WORD_BEFORE}(?:${at}|${near})\\s+(\\d{1,2})(?:(?::|\\.)(\\d{2})|h(\\d{2})?|\\s*${suffix}${NOT_WORD})?(?!\\d)(?:\\s*(${dayPart})${NOT_WORD})?`,
      'iu',
    ),
    bareTime: new RegExp(`${WORD_BEFORE}(\\d{1,2})(?::(\\d{2})|h(\\d{2})|\\s*${suffixBare}${NOT_WORD})(?!\\d)(?:\\s*(${dayPart})${NOT_WORD})?`, 'iu'),
    pm: new RegExp(`^${alternation(forms('pm'))}$`, 'iu'),
    am: new RegExp(`^${alternation(forms('am'))}$`, 'iu'),
    night: new RegExp(`^${alternation(forms('night'))}$`, 'iu'),
  };
};

const matchersOf = perGeneration(build);

/** Today's date key on the device's clock. */
export function localToday(now: number): DateKey {
  const d = new Date(now);
  return makeDateKey(d.getFullYear(), d.getMonth() + 1, d.getDate());
}

export function localMinute(now: number): number {
  const d = new Date(now);
  return d.getHours() * 60 + d.getMinutes();
}

function prepare(text: string): string {
  return ` ${text.toLowerCase().replace(/ё/g, 'е').replace(/\s+/gu, ' ')} `;
}

function dateFrom(y: number, m: number, d: number): DateKey | null {
  const key = makeDateKey(y, m, d);
  return parseDateKey(key) ? key : null;
}

/** A date without a year that has passed this year means next year's. */
function upcoming(m: number, d: number, today: DateKey): DateKey | null {
  const y = parseDateKey(today)!.y;
  const key = dateFrom(y, m, d);
  if (key && key >= today) return key;
  return dateFrom(y + 1, m, d);
}

export function readDate(text: string, now: number, vocab?: Vocabulary): DateKey | null {
  const m = matchersOf(vocab);
  const today = localToday(now);
  const t = prepare(text).replace(m.dayParts, ' ');
  for (const [days, r] of m.relative) if (r.test(t)) return addDays(today, days);
  for (const hit of t.matchAll(m.numeric)) {
    const day = Number(hit[1]);
    const month = Number(hit[2]);
    if (month < 1 || month > 12) continue;
    if (hit[3] !== undefined) {
      const year = hit[3].length === 2 ? 2000 + Number(hit[3]) : Number(hit[3]);
      const key = dateFrom(year, month, day);
      if (key) return key;
      continue;
    }
    const key = upcoming(month, day, today);
    if (key) return key;
  }
  for (const hit of t.matchAll(m.dayMonth)) {
    const day = Number(hit[1]);
    const month = m.monthOf(hit[2]);
    if (month === null || day < 1 || day > 31) continue;
    const key = upcoming(month, day, today);
    if (key) return key;
  }
  for (const hit of t.matchAll(m.monthDay)) {
    const month = m.monthOf(hit[1]);
    const day = Number(hit[2]);
    if (month === null || day < 1 || day > 31) continue;
    const key = upcoming(month, day, today);
    if (key) return key;
  }
  for (const [index, r] of m.weekdays) {
    if (!r.test(t)) continue;
    const ahead = ((index - weekdayIndex(today) + 7) % 7) || 7;
    return addDays(today, ahead);
  }
  return null;
}

function toMinutes(hour: number, minute: number, dayPart: string | undefined, m: DateMatchers): number | null {
  let h = hour;
  if (dayPart) {
    if (m.pm.test(dayPart) && h < 12) h += 12;
    else if ((m.am.test(dayPart) || m.night.test(dayPart)) && h === 12) h = 0;
  }
  if (h > 23 || minute > 59) return null;
  return h * 60 + minute;
}

export function readTime(text: string, vocab?: Vocabulary): number | null {
  const m = matchersOf(vocab);
  const t = prepare(text).replace(m.numeric, ' ');
  if (m.noon.test(t)) return 720;
  const hit = m.atTime.exec(t) ?? m.bareTime.exec(t);
  if (!hit) return null;
  return toMinutes(Number(hit[1]), Number(hit[2] ?? hit[3] ?? 0), hit[4], m);
}

export function readDateTime(text: string, now: number, vocab?: Vocabulary): { dateKey: DateKey | null; startMin: number | null } {
  return { dateKey: readDate(text, now, vocab), startMin: readTime(text, vocab) };
}

export { localeTag } from '../commands/dates';
