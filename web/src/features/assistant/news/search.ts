// The what's-new panel's reading of the notes: which items to list, and a question's matching items.
import type { LocalEntry, NoteItem, NoteSection } from '@/features/whatsNew';

/** Items without an importance, or of importance 4 and up, most important first; empty sections go. */
export function displaySections(entry: LocalEntry): NoteSection[] {
  const out: NoteSection[] = [];
  for (const s of entry.sections) {
    const items = s.items
      .filter((i) => i.importance === undefined || i.importance >= 4)
      .map((item, at) => ({ item, at }))
      .sort((a, b) => (b.item.importance ?? 0) - (a.item.importance ?? 0) || a.at - b.at)
      .map((x) => x.item);
    if (items.length) out.push({ ...s, items });
  }
  return out;
}

/** Words that say nothing about a feature, in the seven interface languages, and the product's name. */
const STOP = new Set(
  [
    'the and for with what how new news was are you can does this that there about from have has not use why when where which who will',
    'что как нового новое новый новые есть это где когда зачем почему про для или там так тут все всё можно было был была были',
    'що як нового нове нова нові новий цей ця де коли чому про для або там все усе можна було був була були',
    'que qué cómo como nuevo nueva nuevos nuevas hay los las del por para una uno con esto dónde cuando cuándo',
    'o que não nao novo nova novos novas tem com uma para por isso onde quando como',
    'quoi pour les des une est nouveau nouvelle nouveautés quelles quels avec dans sur qui comment où quand',
    'was wie neue neuen neues neu gibt ist das der die und mit für wo wann warum',
    'vantor',
  ]
    .join(' ')
    .split(/\s+/),
);

const WORD = /[\p{L}\p{N}]+/gu;

const words = (text: string): string[] => text.toLocaleLowerCase().match(WORD) ?? [];

/** Up to 4 characters a word stays whole; longer ones lose their last two but keep at least four. */
export function stem(word: string): string {
  const chars = Array.from(word);
  return chars.length <= 4 ? word : chars.slice(0, Math.max(4, chars.length - 2)).join('');
}

export function questionStems(question: string): string[] {
  const out: string[] = [];
  for (const w of words(question)) {
    if (Array.from(w).length < 3 || STOP.has(w)) continue;
    const s = stem(w);
    if (!out.includes(s)) out.push(s);
  }
  return out;
}

export interface NoteHit {
  item: NoteItem;
  section: number;
  index: number;
  score: number;
}

/** Items scored by how many of the question's stems begin one of their words; best first. */
export function searchNotes(entry: LocalEntry, question: string): NoteHit[] {
  const stems = questionStems(question);
  if (!stems.length) return [];
  const hits: NoteHit[] = [];
  entry.sections.forEach((s, si) => {
    s.items.forEach((item, ii) => {
      const text = [s.title, item.title, item.why ?? '', item.body ?? '', item.announce?.title ?? '', item.announce?.text ?? ''].join(' ');
      const ws = words(text);
      const score = stems.filter((st) => ws.some((w) => w.startsWith(st))).length;
      if (score > 0) hits.push({ item, section: si, index: ii, score });
    });
  });
  return hits.sort((a, b) => b.score - a.score || a.section - b.section || a.index - b.index);
}
