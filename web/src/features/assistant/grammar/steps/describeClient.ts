// Step 15: a line for a client's description ("добавь в описание Велны: любит чай").
import { clientReference } from '../clientReference';
import type { ClientRef, Intent } from '../intents';
import { AP, any, re, unquote } from '../patterns';

const ADD = any('добавь', 'допиши', 'запиши', 'внеси', 'додай', 'add', 'append');
const INTO = `(?:${any('в описание', 'в заметки о клиенте', 'до опису', 'в опис', 'to the description of', 'to the description', 'to description of', 'to description')})`;
const START = re(`^${ADD} (?:${INTO}|(to))(?:\\s+|(?=:)|$)(.*)$`);
const OWNED = re(`^(.+?)${AP}s description\\s*:(.*)$`);
const BARE = re('^description\\s*:(.*)$');

function done(client: ClientRef, text: string): Intent {
  const t = unquote(text.trim());
  return t === '' ? { kind: 'incomplete', command: 'describeClient' } : { kind: 'describeClient', client, text: t };
}

export function readDescribeClient(text: string): Intent | null {
  const m = START.exec(text);
  if (!m) return null;
  const onlyTo = m[1] !== undefined;
  const rest = m[2].trim();
  const owned = OWNED.exec(rest);
  if (owned) return done(clientReference(owned[1]), owned[2]);
  const bare = BARE.exec(rest);
  if (bare) return done({ current: true }, bare[1]);
  // "add to …" without a description word is not this command (it may be the calendar's).
  if (onlyTo) return null;
  const colon = rest.indexOf(':');
  if (colon < 0) return { kind: 'incomplete', command: 'describeClient' };
  return done(clientReference(rest.slice(0, colon)), rest.slice(colon + 1));
}
