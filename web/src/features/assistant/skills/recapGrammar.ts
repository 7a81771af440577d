// "Сделай итоги для Велны", "prepare a client recap for Anna": the recap editor of the latest session.
import { clientReference } from '../grammar/clientReference';
import type { ClientRef } from '../grammar/intents';
import { any, re } from '../grammar/patterns';

export const MAX_RECAP_LINE = 200;

const VERB = any(
  'сделай', 'подготовь', 'собери', 'сгенерируй', 'напиши', 'составь', 'покажи', 'открой', 'дай',
  'зроби', 'підготуй', 'збери', 'згенеруй', 'напиши', 'склади', 'покажи', 'відкрий', 'дай',
  'make', 'prepare', 'create', 'generate', 'write', 'draft', 'show', 'open', 'get', 'give me',
);
const CLIENT_WORD = `(?:клиентск\\p{L}*|клієнтськ\\p{L}*|client)`;
const RECAP = any('итоги', 'итог', 'рекап', 'резюме', 'саммари', 'підсумки', 'підсумок', 'recap', 'summary', 'wrap-up');
const SESSION = `(?:сесси\\p{L}*|сесі\\p{L}*|встреч\\p{L}*|зустріч\\p{L}*|session|meeting)`;
const PREP = any('для', 'по', 'клиенту', 'клієнту', 'for', 'to', 'of');
const END = '[\\s.!?…]*$';

const WITH_VERB = re(
  `^${VERB}(?: ${any('мне', 'мені', 'me')})?(?: ${any('a', 'an', 'the')})?(?: ${CLIENT_WORD})? ${RECAP}(?: ${SESSION})?(?: ${PREP})?(?: (.+?))?${END}`,
);
const RECAP_FOR = re(`^(?:${CLIENT_WORD} )?${RECAP}(?: ${SESSION})? ${any('для', 'for')} (.+?)${END}`);
const SESSION_PHRASE = re(
  `^(?:${any('за', 'з', 'с', 'про', 'по', 'about', 'from', 'on')} )?(?:(?:${any('the', 'this', 'my', 'our', 'last', 'latest', 'эт*', 'мо*', 'последн*', 'прошл*', 'ц*', 'остан*', 'минул*')}) )*${SESSION}(?: ${any('с', 'з', 'із', 'with', 'of', 'for', 'для')})?(?: |$)`,
);

export function recapRequest(line: string): ClientRef | null {
  if (line.length > MAX_RECAP_LINE) return null;
  const m = WITH_VERB.exec(line) ?? RECAP_FOR.exec(line);
  if (!m) return null;
  const client = (m[1] ?? '').trim().replace(SESSION_PHRASE, '').trim();
  return clientReference(client);
}
