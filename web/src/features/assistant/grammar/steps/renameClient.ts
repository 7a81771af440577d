// Step 12: a new name for a client.
import { clientReference } from '../clientReference';
import type { Intent } from '../intents';
import { AP, any, re, unquote } from '../patterns';

const TO = any('на', 'в', 'как', 'як', 'to', 'as');
const RENAME = any('переименуй', 'переименовать', 'перейменуй', 'rename');
const CALL = any('назови', 'назви', 'call');
const CLIENT_WORD = any('клиент*', 'клієнт*', 'client');

const SHAPES: Array<[RegExp, 'x-new' | 'current-new']> = [
  [re(`^${any('поменяй', 'смени', 'измени', 'исправь', 'зміни', 'виправ', 'change', 'fix')} ${any('имя', "ім'я", 'the name of', 'name of')} (.+?) ${any('на', 'в', 'to')} (.+)$`), 'x-new'],
  [re(`^${any('change', 'fix')} (.+?)${AP}s name to (.+)$`), 'x-new'],
  [re(`^(?:${RENAME}|${CALL}) (?:${any('этого', 'цього', 'this', 'the')} )?${CLIENT_WORD} («[^»]+»|"[^"]+"|“[^”]+”)$`), 'current-new'],
  [re(`^${RENAME} (.+?) ${TO} (.+)$`), 'x-new'],
  [re(`^${CALL} (${CLIENT_WORD}(?: .+?)?) ${TO} (.+)$`), 'x-new'],
];
const INCOMPLETE = re(`^${RENAME}(?: (.+?))?(?: ${TO})?[\\s.!?…]*$`);

export function readRenameClient(text: string): Intent | null {
  const t = text.replace(/[\s!?…]+$/u, '');
  for (const [r, shape] of SHAPES) {
    const m = r.exec(t);
    if (!m) continue;
    if (shape === 'current-new') {
      const name = unquote(m[1]);
      return name === '' ? { kind: 'incomplete', command: 'renameClient' } : { kind: 'renameClient', client: { current: true }, name };
    }
    const name = unquote(m[2]);
    if (name === '') return { kind: 'incomplete', command: 'renameClient' };
    return { kind: 'renameClient', client: clientReference(m[1]), name };
  }
  return INCOMPLETE.test(t) ? { kind: 'incomplete', command: 'renameClient' } : null;
}
