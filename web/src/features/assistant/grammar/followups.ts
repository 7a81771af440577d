// Phrases that refer to what just happened in the dialog: a new dialog, undo, redo, "the same for X",
// "а теперь светлую", and help questions.
import { pageVocabulary, type Vocabulary } from '../vocabulary/vocabulary';
import { normaliseRequest } from '../vocabulary/normalise';
import type { Intent } from './intents';
import { any, line, re } from './patterns';
import { isHelpQuestion as helpQuestion } from './steps/help';
import { readLanguageAlone } from './steps/language';
import { readSoundAlone } from './steps/sound';
import { readModeAlone } from './steps/theme';
import { isGreeting } from './steps/greeting';

const fold = (t: string) => t.trim().toLowerCase().replace(/ё/g, 'е').replace(/\s+/gu, ' ');
const formsOf = (vocab: Vocabulary, key: string) => vocab.current.keyed.app_words.get(key) ?? [];
const bare = (t: string) => fold(t).replace(/[¿¡]/g, '').replace(/[\s.!?…]+$/u, '');

const NEW_DIALOG = [
  line(`(?:${any('давай', "let's")} )?(?:${any('начни', 'начнем', 'начать', 'открой', 'создай', 'почни', 'почнемо', 'відкрий', 'start', 'open', 'begin')} )?${any('новый', 'новий', 'a new', 'new')} ${any('диалог', 'чат', 'разговор', 'діалог', 'розмову', 'chat', 'conversation', 'thread')}`),
  line(`${any('очисти', 'сбрось', 'удали', 'почисти', 'очисть', 'clear', 'reset')}(?: ${any('этот', 'цей', 'the', 'this')})? ${any('диалог', 'чат', 'историю диалога', 'діалог', 'chat', 'conversation')}`),
];

export function isNewDialog(text: string, vocab: Vocabulary = pageVocabulary): boolean {
  return NEW_DIALOG.some((r) => r.test(fold(text))) || formsOf(vocab, 'new_dialog').includes(bare(text));
}

const UNDO = re(
  `^(?:${any('а', 'ну', 'нет', 'ой', 'не', 'no', 'oops')}[\\s,]+)*(?:верни(?: ${any('как было', 'обратно', 'назад')})?|отмени(?: это)?|откати(?: это)?|не надо|поверни(?: як було)?|скасуй|${any('undo', 'revert')}(?: ${any('that', 'it')})?|${any('change it back', 'put it back')})$`,
);

export function isUndo(text: string, vocab: Vocabulary = pageVocabulary): boolean {
  const t = bare(text);
  return UNDO.test(t) || formsOf(vocab, 'undo').includes(t);
}

const REDO_OPEN = `(?:${any('а', 'ну', 'давай', 'и', 'ваксо', 'vaxo', 'і', 'and', 'ok', 'okay')}[\\s,]+)*`;
const REDO_CORE = [
  `еще раз(?: ${any('ответь', 'спроси', 'попробуй')})?`,
  `повтори(?: ${any('ответ', 'вопрос', 'еще раз')})?`,
  'попробуй еще раз',
  'снова',
  'заново',
  'по-другому',
  'иначе',
  `(?:пере)?сгенерируй(?: ${any('ответ', 'заново', 'еще раз')})?`,
  'перегенерируй(?: ответ)?',
  `ответь ${any('иначе', 'по-другому', 'еще раз', 'заново', 'снова')}`,
  'переформулируй(?: ответ)?',
  `давай ${any('еще раз', 'заново', 'по-другому')}`,
  'дай другой ответ',
  'ще раз',
  'спробуй ще раз',
  'згенеруй(?: ще раз| заново)?',
  'відповідай інакше',
  'дай іншу відповідь',
  any('again', 'try again', 'please try again', 'one more time', 'retry'),
  `regenerate(?: ${any('the answer', 'that answer', 'your answer', 'it', 'that')})?`,
  any('answer again', 'answer differently', 'answer it differently'),
  `rephrase(?: ${any('that', 'it', 'the answer')})?`,
  any('say it differently', 'give me a different answer', 'give me another answer'),
];
const REDO = re(`^${REDO_OPEN}(?:${REDO_CORE.join('|')})$`);

export function isRedo(text: string, vocab: Vocabulary = pageVocabulary): boolean {
  let t = bare(text).replace(/[.!?…]+$/u, '');
  t = t.replace(vocab.current.tail, '').trim();
  return REDO.test(t) || formsOf(vocab, 'redo').includes(t);
}

const NAME_START = re(`^${any('ваксо', 'vaxo')}[\\s,!:—-]*`);
const OPEN_RUN = re(`^((?:${any('а', 'и', 'ну', 'і', 'and', 'also')}[\\s,]+)+)`);
const QUESTION_AFTER = re(`^${any('что', 'как', 'що', 'як', 'what', 'how')} `);
const WHAT_ABOUT = re(`^${any('what about', 'how about')} `);
const SAME_WITH_PREP = re(`^${any('то же самое', 'тоже самое', 'то же', 'тоже', 'те ж саме', 'те саме', 'do the same', 'the same', 'same')} (${any('для', 'про', 'по', 'у', 'о', 'об', 'насчет', 'с', 'со', 'щодо', 'з', 'із', 'в', 'for', 'about', 'with')}) (.+)$`);
const PREP_ONLY = re(`^(${any('для', 'про', 'по', 'у', 'о', 'об', 'насчет', 'с', 'со', 'щодо', 'з', 'із', 'в', 'for', 'about', 'with')}) (.+)$`);
const TRAILING = re(` ${any('что', 'как', 'тоже', 'было', 'що', 'як', 'теж', 'too', 'then')}$`);

/** "а для Велны?", "the same for Anna" → the client phrase. */
export function sameForAnotherClient(text: string): string | null {
  let t = text.trim().replace(/[\s?!.…]+$/u, '').replace(NAME_START, '').trim();
  let opened = false;
  const run = OPEN_RUN.exec(t);
  if (run) {
    opened = true;
    t = t.slice(run[0].length).trim().replace(QUESTION_AFTER, '');
  }
  const about = WHAT_ABOUT.exec(t);
  if (about) {
    opened = true;
    t = t.slice(about[0].length);
  }
  let rest: string | null = null;
  const same = SAME_WITH_PREP.exec(t);
  if (same) rest = same[2];
  else {
    const prep = PREP_ONLY.exec(t);
    if (prep) rest = prep[2];
    else if (opened) rest = t;
  }
  if (rest === null) return null;
  rest = rest.replace(TRAILING, '').trim();
  const words = rest.split(/\s+/u).filter((w) => w !== '');
  if (words.length < 1 || words.length > 3 || /[?,;:]/u.test(rest)) return null;
  return rest;
}

const ELLIPSIS_OPEN = re(`^(?:${any('а', 'и', 'теперь', 'давай', 'ну', 'обратно', 'назад', 'і', 'тепер', 'and', 'now', 'back', 'then')}[\\s,]+)+`);

/** After a theme, language or sound action: the bare new value ("а теперь светлую"). */
export function ellipticalFollowUp(text: string, lastCommandId: string | null, vocab: Vocabulary = pageVocabulary): Intent | null {
  if (lastCommandId !== 'theme' && lastCommandId !== 'language' && lastCommandId !== 'sound') return null;
  const t = normaliseRequest(text, vocab).replace(ELLIPSIS_OPEN, '').replace(/[\s.!?…]+$/u, '').trim();
  if (t === '' || t.split(/\s+/u).length > 4) return null;
  if (lastCommandId === 'theme') {
    const theme = readModeAlone(t);
    return theme ? { kind: 'theme', theme } : null;
  }
  if (lastCommandId === 'language') {
    const locale = readLanguageAlone(t);
    return locale ? { kind: 'language', locale } : null;
  }
  const on = readSoundAlone(t);
  return on === null ? null : { kind: 'sound', on };
}

/** Help questions open the help card even when commands are off. */
export function isHelpRequest(text: string, vocab: Vocabulary = pageVocabulary): boolean {
  const n = normaliseRequest(text, vocab);
  return helpQuestion(n) || formsOf(vocab, 'help').includes(bare(n)) || isGreeting(text, vocab.current);
}
