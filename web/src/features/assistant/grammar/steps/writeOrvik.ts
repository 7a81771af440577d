// Step 1: a message for the makers ("у меня есть идея: …"), read on the raw line.
import type { CompiledVocabulary } from '@/features/assistant/vocabulary/compile';
import type { Intent } from '../intents';
import { re } from '../patterns';

const OPENERS = re(
  "^(?:(?:ваксо|vaxo|слушай|слухай|привет|привіт|hi|hey|а|ну|так|ок|окей|ok|okay|пожалуйста|будь ласка|please|можно|можна|can i|could i)(?:\\s*[,!:—-]\\s*|\\s+))+",
);
const BOUNDARY_CHAR = /[\p{L}\p{N}'-]/u;
const ONLY_CLOSING = /^[\s.!?…]*$/u;

function prepare(raw: string): string {
  return raw.replace(/ё/g, 'е').replace(/Ё/g, 'Е').replace(/[’ʼ]/g, "'").replace(/[\u00a0\u202f]/g, ' ');
}

export function readWriteOrvik(raw: string, v: CompiledVocabulary): Intent | null {
  // The preparation keeps every character's place, so the message is cut from the line as typed.
  const typed = raw.trim();
  const text = prepare(typed);
  const opener = OPENERS.exec(text);
  const start = opener ? opener[0].length : 0;
  const rest = text.slice(start);
  const restTyped = typed.slice(start);
  const lower = rest.toLowerCase();
  for (const p of v.writePhrases) {
    if (!lower.startsWith(p.phrase)) continue;
    const after = rest.slice(p.phrase.length);
    const afterTyped = restTyped.slice(p.phrase.length);
    if (after !== '' && BOUNDARY_CHAR.test(after[0])) continue;
    // A question about the feature ("есть идея?") is no message.
    if (after.trim().endsWith('?')) return null;
    if (ONLY_CLOSING.test(after)) return { kind: 'writeOrvik', topic: p.topic, text: '' };
    const sep = (p.loose ? /^\s*(?::|—|–|,|\s-)/u : /^\s*(?::|—|–|\s-)/u).exec(after);
    if (sep) return { kind: 'writeOrvik', topic: p.topic, text: afterTyped.slice(sep[0].length).trim() };
    if (p.loose && /^\s/u.test(after)) return { kind: 'writeOrvik', topic: p.topic, text: afterTyped.trim() };
  }
  return null;
}
