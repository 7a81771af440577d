// Steps 13 and 14: back from the archive, into the archive.
import { clientReference } from '../clientReference';
import type { Intent } from '../intents';
import { any, line } from '../patterns';

const FROM_ARCHIVE = any('из архива', 'с архива', 'з архіву', 'from the archive', 'from archive');
const TO_ARCHIVE = any('в архив', 'до архіву', 'в архів', 'у архів', 'to the archive', 'to archive', 'into the archive', 'into archive');
const MOVERS = any('убери', 'отправь', 'перенеси', 'перемести', 'положи', 'прибери', 'відправ', 'перемісти', 'move', 'send', 'put');

const UNARCHIVE = [
  line(`${any('разархивируй', 'разархивировать', 'розархівуй', 'розархівувати', 'unarchive')}(?: (.+?))?`),
  line(`${any('верни', 'восстанови', 'достань', 'поверни', 'віднови', 'дістань', 'restore', 'bring back', 'return')} (.+?) ${FROM_ARCHIVE}`),
  line(`${any('bring', 'get')} (.+?) back(?: ${FROM_ARCHIVE})?`),
];
const ARCHIVE = [
  line(`${any('заархивируй', 'заархивировать', 'архивируй', 'заархівуй', 'архівуй', 'archive')}(?: (.+?))?(?: ${TO_ARCHIVE})?`),
  line(`${MOVERS} (.+?) ${TO_ARCHIVE}`),
  line(`${MOVERS} ${TO_ARCHIVE} (.+?)`),
];

export function readUnarchive(text: string): Intent | null {
  for (const r of UNARCHIVE) {
    const m = r.exec(text);
    if (m) return { kind: 'unarchiveClient', client: clientReference(m[1] ?? '') };
  }
  return null;
}

export function readArchive(text: string): Intent | null {
  for (const r of ARCHIVE) {
    const m = r.exec(text);
    if (m) return { kind: 'archiveClient', client: clientReference(m[1] ?? '') };
  }
  return null;
}
