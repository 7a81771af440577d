// Russian and Ukrainian case endings for a client's first name inside a sentence.

type Rule = [suffix: RegExp, replace: (word: string, m: RegExpMatchArray) => string];

const cut = (n: number, add: string) => (w: string) => w.slice(0, w.length - n) + add;
const append = (add: string) => (w: string) => w + add;

const RU_GENITIVE: Rule[] = [
  [/ия$/, cut(2, 'ии')],
  [/ья$/, cut(2, 'ьи')],
  [/[гкхжшчщ]а$/, cut(1, 'и')],
  [/а$/, cut(1, 'ы')],
  [/я$/, cut(1, 'и')],
  [/[йь]$/, cut(1, 'я')],
  [/[бвгджзклмнпрстфхцчшщ]$/, append('а')],
];

const RU_INSTRUMENTAL: Rule[] = [
  [/ия$/, cut(2, 'ией')],
  [/ья$/, cut(2, 'ьей')],
  [/[жшчщц]а$/, cut(1, 'ей')],
  [/а$/, cut(1, 'ой')],
  [/я$/, cut(1, 'ей')],
  [/ий$/, cut(2, 'ием')],
  [/[йь]$/, cut(1, 'ем')],
  [/[жшчщц]$/, append('ем')],
  [/[бвгдзклмнпрстфх]$/, append('ом')],
];

const UK_GENITIVE: Rule[] = [
  [/ія$/, cut(2, 'ії')],
  [/а$/, cut(1, 'и')],
  [/я$/, cut(1, 'і')],
  [/о$/, cut(1, 'а')],
  [/ій$/, cut(2, 'ія')],
  [/[йь]$/, cut(1, 'я')],
  [/[бвгґджзклмнпрстфхцчшщ]$/, append('а')],
];

const UK_INSTRUMENTAL: Rule[] = [
  [/ія$/, cut(2, 'ією')],
  [/а$/, cut(1, 'ою')],
  [/я$/, cut(1, 'ею')],
  [/о$/, cut(1, 'ом')],
  [/ій$/, cut(2, 'ієм')],
  [/й$/, cut(1, 'єм')],
  [/ь$/, cut(1, 'ем')],
  [/[жшчщр]$/, append('ем')],
  [/[бвгґдзклмнпстфхц]$/, append('ом')],
];

const CYRILLIC_WORD = /^[\p{Script=Cyrillic}'’ʼ-]+$/u;

function declineFirstWord(name: string, rules: Rule[], lang: 'ru' | 'uk'): string {
  const m = /^(\s*)(\S+)([\s\S]*)$/.exec(name);
  if (!m) return name;
  const [, lead, word, rest] = m;
  if (!CYRILLIC_WORD.test(word)) return name;
  const lower = word.toLocaleLowerCase(lang === 'ru' ? 'ru-RU' : 'uk-UA');
  for (const [suffix, replace] of rules) {
    const hit = lower.match(suffix);
    if (hit) return lead + replace(word, hit) + rest;
  }
  return name;
}

export const ruGenitive = (name: string) => declineFirstWord(name, RU_GENITIVE, 'ru');
export const ruInstrumental = (name: string) => declineFirstWord(name, RU_INSTRUMENTAL, 'ru');
export const ukGenitive = (name: string) => declineFirstWord(name, UK_GENITIVE, 'uk');
export const ukInstrumental = (name: string) => declineFirstWord(name, UK_INSTRUMENTAL, 'uk');
