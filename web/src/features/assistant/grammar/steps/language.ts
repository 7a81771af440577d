// Step 8: the interface language.
import type { Intent, InterfaceLocale } from '../intents';
import { any, line, re } from '../patterns';

const LANGUAGES: Array<[InterfaceLocale, RegExp]> = [
  ['ru', re('(?:русск|російськ|russian|(?<![\\p{L}\\p{N}])ru(?![\\p{L}\\p{N}]))')],
  ['uk', re('(?:украинск|українськ|ukrainian|(?<![\\p{L}\\p{N}])(?:uk|ua)(?![\\p{L}\\p{N}]))')],
  ['en', re('(?:английск|англійськ|english|(?<![\\p{L}\\p{N}])en(?![\\p{L}\\p{N}]))')],
  ['es', re('(?:испанск|іспанськ|spanish|español)')],
  ['pt', re('(?:португальск|португальськ|portuguese|português)')],
  ['fr', re('(?:французск|французьк|french|français)')],
  ['de', re('(?:немецк|німецьк|german|deutsch)')],
];

export function languageIn(text: string): InterfaceLocale | null {
  for (const [code, r] of LANGUAGES) if (r.test(text)) return code;
  return null;
}

const SWITCH = any('перейди', 'переключись', 'переключи', 'перемкни', 'перемкнись', 'switch', 'change', 'go');
const SPEECH = `${any('говори', 'разговаривай', 'отвечай', 'пиши', 'розмовляй', 'відповідай', 'speak', 'talk', 'answer', 'reply')}(?: ${any('со мной', 'зі мною', 'to me')})?`;
export const LANGUAGE_PHRASE = `(?:${any('на', 'в', 'to', 'into', 'in')} )?(?:по-)?(\\S+)(?: ${any('язык', 'мову', 'language')})?`;
const CHANGE = any(
  'переключи', 'поменяй', 'смени', 'сделай', 'поставь', 'установи', 'включи', 'измени', 'перемкни', 'зміни', 'зроби', 'постав', 'встанови', 'увімкни',
  'switch', 'change', 'set', 'use', 'make',
);
const LANGUAGE_WORD = re(`(?<![\\p{L}])${any('язык*', 'мову', 'мова', 'интерфейс*', 'інтерфейс*', 'language', 'interface', 'приложение', 'застосунок', 'app')}(?![\\p{L}])`);
const NOTES_WORD = re(`(?<![\\p{L}])${any('расшифров*', 'транскрип*', 'заметок', 'заметки', 'саммари', 'розшифров*', 'нотаток', 'transcri*', 'note', 'notes', 'summar*')}`);

const DIRECT = [line(`(?:${SWITCH}|${SPEECH}) ${LANGUAGE_PHRASE}`), line(`${any('язык', 'мова', 'мову', 'интерфейс', 'інтерфейс', 'language', 'interface')}(?: ${any('на', 'в', 'to', 'in')})? (\\S+)`)];
const CHANGE_START = re(`^${CHANGE}(?![\\p{L}])`);

export function readLanguage(text: string): Intent | null {
  for (const r of DIRECT) {
    const m = r.exec(text);
    const locale = m ? languageIn(m[1]) : null;
    if (locale) return { kind: 'language', locale };
  }
  if (!CHANGE_START.test(text) || !LANGUAGE_WORD.test(text)) return null;
  if (NOTES_WORD.test(text)) return { kind: 'openOnly', reason: 'noteLanguage' };
  const locale = languageIn(text);
  return locale ? { kind: 'language', locale } : null;
}

/** A bare language phrase, for the follow-up "а теперь английский" after a language action. */
export function readLanguageAlone(text: string): InterfaceLocale | null {
  const m = line(LANGUAGE_PHRASE).exec(text);
  return m ? languageIn(m[1]) : null;
}
