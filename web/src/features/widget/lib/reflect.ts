// Dictated thoughts after a session: speech capture through the program's dictation, split into points.

export const REFLECT_MAX_MS = 115_000;

// Words that open the next item of a spoken list, in the seven interface languages.
const ENUMERATION = [
  'first', 'second', 'third', 'fourth', 'fifth', 'next', 'then', 'also', 'finally', 'secondly', 'thirdly', 'firstly',
  'во-первых', 'во-вторых', 'в-третьих', 'в-четвёртых', 'в-четвертых', 'далее', 'также', 'наконец', 'потом',
  'по-перше', 'по-друге', 'по-третє', 'також', 'нарешті',
  'primero', 'segundo', 'tercero', 'además', 'finalmente',
  'primeiro', 'terceiro', 'além disso',
  'premièrement', 'deuxièmement', 'troisièmement', 'ensuite', 'enfin',
  'erstens', 'zweitens', 'drittens', 'außerdem', 'schließlich',
];

const escape = (w: string) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// A list word after a comma or semicolon starts a new point ("…, also the mother").
const ENUM_RE = new RegExp(`[,;]\\s*(?=(?:${ENUMERATION.map(escape).join('|')})(?=[\\s,:;]|$))`, 'giu');

/** Sentences of the text, also broken before enumeration words; blank pieces dropped. */
export function splitPoints(text: string): string[] {
  const out: string[] = [];
  for (const sentence of text.split(/(?<=[.!?…])\s+|\n+/u)) {
    for (const piece of sentence.split(ENUM_RE)) {
      const t = piece.trim().replace(/^[,;:]\s*/, '').trim();
      if (t) out.push(t);
    }
  }
  return out;
}

export { dictationCapture, type SpeechCapture } from '@/features/recording';
