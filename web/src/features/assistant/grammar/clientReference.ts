// Which client a phrase of a command points at: the current one, or a name to look up.
import type { ClientRef } from './intents';
import { re } from './patterns';

const CURRENT = re(
  '^(?:(?:(?:этого|эту|этой|цього|цю|this|the|current) )?(?:клиент\\p{L}*|клієнт\\p{L}*|client)|его|ее|him|her|them|його|її)$',
);
const LEADING_CLIENT_WORD = re(
  '^(?:(?:моего|мою|мого|my|the) )?(?:клиент\\p{L}*|клієнт\\p{L}*|client|карточк\\p{L}*|картк\\p{L}*|страниц\\p{L}*|сторінк\\p{L}*)(?: |$)',
);

export function clientReference(phrase: string): ClientRef {
  const p = phrase.trim().replace(/[,:;]+$/u, '').trim();
  if (p === '' || CURRENT.test(p)) return { current: true };
  const rest = p.replace(LEADING_CLIENT_WORD, '').trim();
  return rest === '' ? { current: true } : { phrase: rest };
}

/** The other-language form: determiners off, a "this client" form, a leading client noun off. */
export function foreignClientReference(
  phrase: string,
  words: { det: readonly string[]; currentClient: readonly string[]; clientNoun: readonly string[] },
): ClientRef {
  let p = phrase.trim().replace(/[,:;]+$/u, '').trim();
  const lower = () => p.toLowerCase();
  if (words.currentClient.includes(lower())) return { current: true };
  for (let i = 0; i < 3; i += 1) {
    const first = lower().split(/\s+/u)[0] ?? '';
    const det = words.det.find((d) => first === d || (d.endsWith("'") && first.startsWith(d)));
    if (!det) break;
    p = p.slice(det.length).trim();
  }
  if (words.currentClient.includes(lower())) return { current: true };
  const noun = [...words.clientNoun].sort((a, b) => b.length - a.length).find((n) => lower() === n || lower().startsWith(`${n} `));
  if (noun) p = p.slice(noun.length).trim();
  return p === '' ? { current: true } : { phrase: p };
}
