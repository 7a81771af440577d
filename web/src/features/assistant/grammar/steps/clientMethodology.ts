// Step 17: a client's methodology ("поставь КПТ для Велны", "set Velna's methodology to CBT").
import { clientReference } from '../clientReference';
import type { GrammarContext, Intent } from '../intents';
import { any, re } from '../patterns';

const SET = re(`^${any('поставь', 'поменяй', 'смени', 'измени', 'установи', 'выбери', 'сделай', 'переключи', 'постав', 'зміни', 'встанови', 'обери', 'вибери', 'зроби', 'перемкни', 'set', 'change', 'switch', 'use', 'make')} (.+)$`);
const METHOD_WORD_SRC = `(?<![\\p{L}])${any('методолог*', 'подход*', 'підхід', 'підходу', 'метод', 'метода', 'методом', 'методу', 'methodology', 'approach', 'method', 'лінз*', 'линз*', 'lens')}(?![\\p{L}])`;
const METHOD_WORD = re(METHOD_WORD_SRC);
const METHOD_WORDS = new RegExp(METHOD_WORD_SRC.replace(/ /g, '\\s+'), 'giu');
const TO = re(`^(.*?)(?:^|\\s)${any('на', 'to')}(?:\\s+(.*))?$`);
const FOR = re(`^(.+?) ${any('для', 'у', 'for')} (.+)$`);
const PRACTICE = re(`(?<![\\p{L}])${any('практик', 'practice', 'по умолчанию', 'за замовчуванням', 'default', 'основн')}`);
const CLIENT_NOISE = new Set(['для', 'у', 'в', 'на', 'to', 'клиента', 'клиентки', 'клиенту', 'клиентке', 'клієнта', 'клієнтки', 'клієнту', 'for', 'of', 'the', 'client', "client's"]);

function clientPart(raw: string): string {
  return raw
    .replace(METHOD_WORDS, ' ')
    .split(/\s+/u)
    .filter((w) => w !== '' && !CLIENT_NOISE.has(w.toLowerCase()))
    .join(' ')
    .replace(/['’ʼ]s$/u, '')
    .trim();
}

function result(rawClient: string, methodology: string, explicit: boolean): Intent {
  if (PRACTICE.test(rawClient)) return { kind: 'openOnly', reason: 'practiceMethodology' };
  // "for this client" names the current client; dropping "client" first would leave a bare "this".
  const asTyped = rawClient.trim().replace(re(`^${any('для', 'у', 'for', 'of')} `), '');
  const client = 'current' in clientReference(asTyped) ? { current: true as const } : clientReference(clientPart(rawClient));
  return { kind: 'clientMethodology', client, methodology, explicit };
}

export function readClientMethodology(text: string, ctx: GrammarContext): Intent | null {
  const s = SET.exec(text);
  if (!s) return null;
  const rest = s[1].trim();
  const explicit = METHOD_WORD.test(rest);
  if (explicit) {
    const to = TO.exec(rest);
    if (to) {
      const named = (to[2] ?? '').trim();
      const slug = named === '' ? null : ctx.methodologyIn(named);
      return slug ? result(to[1], slug, true) : { kind: 'incomplete', command: 'clientMethodology' };
    }
  }
  const f = FOR.exec(rest);
  if (f) {
    const slug = ctx.methodologyIn(f[1]);
    if (slug && !ctx.methodologyIn(f[2])) return result(f[2], slug, explicit);
  }
  const slug = ctx.methodologyIn(rest);
  if (!slug) return explicit ? { kind: 'incomplete', command: 'clientMethodology' } : null;
  const ws = rest.split(/\s+/u);
  for (let k = 1; k <= ws.length; k += 1) {
    if (ctx.methodologyIn(ws.slice(ws.length - k).join(' ')) === slug) return result(ws.slice(0, ws.length - k).join(' '), slug, explicit);
  }
  return null;
}
