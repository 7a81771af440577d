// When a line looks like a command that nothing understood: up to three lines that would work.
import { matchClients } from '../grammar/clientMatch';
import { nameInText } from '../grammar/nameInText';
import { languageIn } from '../grammar/steps/language';
import { MODE, modeOf } from '../grammar/steps/theme';
import { isQuestionStart, isVerb, normaliseRequest } from '../vocabulary/normalise';
import { readDate, readTime } from '../skills/dates';
import { twoDigitDate, twoDigitTime } from '../skills/format';
import { FLAG_SKILLS } from '../skills/skillsResolver';
import { hasSessionWord } from '../skills/scheduleGrammar';
import { canOfferWrite } from './appCommands';
import type { Action, CommandContext } from './types';
import { any, re } from '../grammar/patterns';

export const MAX_FALLBACK_LINE = 200;
const MAX_CANDIDATES = 3;

const TALK = re(`(?<![\\p{L}])${any('говор', 'рассказ', 'упомина', 'упомян', 'сказал', 'сказа', 'обсужда', 'обсуди', 'жаловал', 'вспомина', 'казав', 'казал', 'розповід', 'згаду', 'згада', 'обговор', 'скаржи', 'said', 'say', 'talk', 'mention', 'told', 'tell', 'discuss', 'spoke', 'complain')}`);
const RECORDING = re(`(?<![\\p{L}])${any('запись', 'записи', 'запис', 'recording')}(?![\\p{L}])`);
const START_VERB = re(`^${any('начни', 'запусти', 'стартуй', 'включи', 'почни', 'увімкни', 'start', 'begin', 'record')}(?![\\p{L}])`);
const CANCEL_VERB = re(`^${any('отмени', 'скасуй', 'відміни', 'cancel', 'убери', 'сними', 'удали', 'видали', 'зніми', 'remove', 'delete')}(?![\\p{L}])`);
const MOVE_VERB = re(`^${any('перенеси', 'передвинь', 'сдвинь', 'перемести', 'перекинь', 'пересунь', 'посунь', 'move', 'reschedule', 'push', 'shift', 'поменяй', 'смени', 'измени', 'зміни', 'change')}(?![\\p{L}])`);
const THEME_WORD = re(`(?<![\\p{L}])(?:тем\\p{L}*|режим|оформлени\\p{L}*|theme|mode|appearance|dark|light)`);
const THEME_MODE = re(`(?<![\\p{L}])${MODE}`);
const LANGUAGE_WORD = re(`(?<![\\p{L}])(?:язык\\p{L}*|мов[уаи]|language|interface|интерфейс\\p{L}*|інтерфейс\\p{L}*)`);
const SOUND_WORD = re(`(?<![\\p{L}])(?:звук\\p{L}*|sound\\p{L}*|mute)`);
const OFF_VERB = re(`^${any('выключи', 'отключи', 'убери', 'вимкни', 'turn off', 'mute', 'disable')}(?![\\p{L}])`);
const OFF_WORD = re(`(?<![\\p{L}])${any('без', 'off', 'no')}(?![\\p{L}])`);
const ARCHIVE_WORD = re(`(?<![\\p{L}])(?:архив\\p{L}*|архів\\p{L}*|archiv\\p{L}*|заархив\\p{L}*|разархив\\p{L}*|заархів\\p{L}*|розархів\\p{L}*|unarchiv\\p{L}*)`);
const LEAVE_ARCHIVE = re(`(?:${any('из архива', 'з архіву', 'from the archive', 'разархив*', 'розархів*', 'unarchiv*', 'верни', 'восстанови', 'віднови', 'поверни', 'restore', 'bring back')})`);
const OPEN_VERB = re(`^${any('открой', 'покажи', 'перейди', 'зайди', 'відкрий', 'open', 'show', 'go to', 'take me to')}(?![\\p{L}])`);
const SCREENS: Array<['settings' | 'schedule' | 'insights' | 'home', RegExp]> = [
  ['settings', re(`(?<![\\p{L}])(?:настройк\\p{L}*|налаштуван\\p{L}*|settings)`)],
  ['schedule', re(`(?<![\\p{L}])(?:расписани\\p{L}*|календар\\p{L}*|розклад\\p{L}*|schedule|calendar)`)],
  ['insights', re(`(?<![\\p{L}])(?:инсайт\\p{L}*|інсайт\\p{L}*|insights?|аналитик\\p{L}*|аналітик\\p{L}*)`)],
  ['home', re(`(?<![\\p{L}])(?:главн\\p{L}*|головн\\p{L}*|home|сесси\\p{L}*|сесі\\p{L}*|sessions)`)],
];
const SCREEN_WORD = re(`(?<![\\p{L}])(?:экран\\p{L}*|страниц\\p{L}*|раздел\\p{L}*|екран\\p{L}*|сторінк\\p{L}*|розділ\\p{L}*|screen|page|section)`);

type Kind = 'recording' | 'schedule' | 'theme' | 'language' | 'sound' | 'archive' | 'open';

/** Resolves a candidate line on its own (without the fallback). */
export type CandidateCheck = (line: string) => Promise<Action | null>;

function candidates(text: string, ctx: CommandContext): { kind: Kind; lines: string[] } | null {
  const f = ctx.strings.fallback;
  const words = text.split(/\s+/u);
  const first = words[0] ?? '';
  const active = ctx.clients.filter((c) => !c.archived);
  const found = nameInText(text, (p) => matchClients(p, active).length > 0);
  let client: string | null = null;
  if (found) {
    const hits = matchClients(found.phrase, active);
    client = hits.length === 1 ? `«${hits[0].name}»` : found.phrase;
  } else if (ctx.scope && ctx.scope.kind !== 'practice') client = `«${ctx.scope.clientName}»`;
  const skills = ctx.flag(FLAG_SKILLS);

  if (skills && RECORDING.test(text) && START_VERB.test(first)) return { kind: 'recording', lines: client ? [f.startRecording(client)] : [] };
  const rest = found ? found.text : text;
  const date = readDate(rest, ctx.now, ctx.vocab);
  const time = readTime(rest, ctx.vocab);
  const cancelVerb = CANCEL_VERB.test(text);
  const moveVerb = MOVE_VERB.test(text);
  if (skills && (hasSessionWord(text, ctx.vocab) || found) && (date !== null || time !== null || cancelVerb || moveVerb)) {
    if (!client) return { kind: 'schedule', lines: [] };
    const d = date ? twoDigitDate(date) : null;
    const t = time !== null ? twoDigitTime(time) : null;
    const cancel = d ? f.cancelOn(client, d) : f.cancel(client);
    const move = d && t ? f.moveToAt(client, d, t) : d ? f.moveTo(client, d) : t ? f.moveAt(client, t) : null;
    const create = d && t ? f.create(client, d, t) : null;
    const order = cancelVerb ? [cancel, move, create] : moveVerb ? [move, create, cancel] : [create, move, cancel];
    return { kind: 'schedule', lines: order.filter((x): x is string => x !== null) };
  }
  if (THEME_WORD.test(text) && !hasSessionWord(text, ctx.vocab)) {
    const m = THEME_MODE.exec(text);
    const mode = m ? modeOf(m[0]) : null;
    const all = { dark: f.dark, light: f.light, system: f.system };
    return { kind: 'theme', lines: mode ? [all[mode]] : [f.dark, f.light, f.system] };
  }
  const lang = languageIn(text);
  if (lang || LANGUAGE_WORD.test(text)) return { kind: 'language', lines: lang ? [f.language(ctx.languageNames[lang])] : [] };
  if (SOUND_WORD.test(text)) return { kind: 'sound', lines: OFF_VERB.test(text) || OFF_WORD.test(text) ? [f.soundOff] : [f.soundOn, f.soundOff] };
  if (ARCHIVE_WORD.test(text)) {
    if (!client) return { kind: 'archive', lines: [] };
    return { kind: 'archive', lines: LEAVE_ARCHIVE.test(text) ? [f.restore(client), f.archive(client)] : [f.archive(client)] };
  }
  if (OPEN_VERB.test(text) && words.length <= 4) {
    const named = SCREENS.filter(([, r]) => r.test(text)).map(([s]) => s);
    const line = { settings: f.openSettings, schedule: f.openSchedule, insights: f.openInsights, home: f.openSessions };
    if (named.length > 0) return { kind: 'open', lines: named.map((s) => line[s]) };
    if (SCREEN_WORD.test(text)) return { kind: 'open', lines: [f.openSettings, f.openSchedule, f.openSessions] };
  }
  return null;
}

const REJECTED = /\.(?:not_found|needs_client|ambiguous)$/u;

export async function nearMissFallback(line: string, ctx: CommandContext, check: CandidateCheck): Promise<Action | null> {
  const text = normaliseRequest(line, ctx.vocab);
  if (text === '' || text.length > MAX_FALLBACK_LINE || /[\r\n]/u.test(text)) return null;
  const first = text.split(/\s+/u)[0] ?? '';
  if (!isVerb(first, ctx.vocab) || isQuestionStart(first, ctx.vocab) || TALK.test(text)) return null;
  const found = candidates(text, ctx);
  if (!found) return null;
  const kept: string[] = [];
  for (const c of found.lines) {
    if (kept.length >= MAX_CANDIDATES || kept.includes(c)) continue;
    const a = await check(c);
    if (a && !REJECTED.test(a.id) && !a.id.startsWith('fallback.')) kept.push(c);
  }
  const f = ctx.strings.fallback;
  const examples: NonNullable<Action['examples']> = [{ label: f.examples[found.kind], text: f.examples[found.kind], fill: true }];
  const offer = kept.length === 0 && canOfferWrite(ctx);
  if (offer) examples.push({ label: ctx.strings.help.writeLabel, text: ctx.strings.help.writeText, fill: false });
  return {
    id: `fallback.${found.kind}`,
    safety: 'instant',
    title: kept.length > 0 ? f.didYouMean : f.tryLike,
    choices: kept.map((c) => ({ label: c, text: c })),
    examples,
    ...(offer ? { footnote: f.footnote, writeHinted: true } : {}),
  };
}
