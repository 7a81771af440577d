// Step 11: a new title for the open session.
import type { Intent } from '../intents';
import { any, line, unquote } from '../patterns';

const THIS = `(?:${any('эту', 'цю', 'this', 'the')} )?`;
const SESSION = any('сесси*', 'сесі*', 'session', 'встреч*', 'зустріч*');
const QUOTED = '(«[^»]*»|"[^"]*"|“[^”]*”)';
const SET = any('поменяй', 'смени', 'измени', 'поставь', 'зміни', 'постав', 'change', 'set', 'update');

const SHAPES = [
  line(`${any('переименуй', 'назови', 'перейменуй', 'назви', 'rename', 'call', 'title')} ${THIS}${SESSION}(?: ${any('в', 'на', 'как', 'як', 'to', 'as')}(?: (.+?))?| ${QUOTED})?`),
  line(`${SET} ${any('название', 'заголовок', 'назву', 'title', 'name')} ${THIS}${SESSION}(?: ${any('на', 'в', 'to')}(?: (.+?))?)?`),
  line(`${SET} ${THIS}${any('session', "session's", 'сессию', 'сессии', 'сесію', 'сесії')} ${any('title', 'name', 'название', 'назву')}(?: ${any('to', 'на')}(?: (.+?))?)?`),
];

export function readRenameSession(text: string): Intent | null {
  for (const r of SHAPES) {
    const m = r.exec(text);
    if (!m) continue;
    const title = unquote(m[1] ?? m[2] ?? '');
    return title === '' ? { kind: 'incomplete', command: 'renameSession' } : { kind: 'renameSession', title };
  }
  return null;
}
