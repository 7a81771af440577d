// Step 6 (part): "what is a portrait", "how is a summary different from a portrait".
import type { Intent, Term } from '../intents';
import { any, line, re } from '../patterns';

const TERMS: Array<[Term, RegExp]> = [
  ['portrait', re(`^${any('портрет*', 'portrait', 'overview')}(?: ${any('клиента', 'клієнта', 'client')})?$`)],
  ['summary', re(`^${any('разбор*', 'розбор*', 'розбір', 'summary')}(?: ${any('сессии', 'сесії', 'session')})?$`)],
  ['note', re(`^${any('заметк*', 'нотатк*', 'note', 'session note')}(?: ${any('к сессии', 'до сесії')})?$`)],
  ['transcript', re(`^${any('расшифровк*', 'транскрипт*', 'розшифровк*', 'transcript*')}$`)],
  ['insights', re(`^${any('инсайт*', 'інсайт*', 'аналитик*', 'аналітик*', 'insight', 'insights')}$`)],
  ['hypothesis', re(`^${any('гипотез*', 'гіпотез*', 'hypothesis', 'hypotheses', 'пометка гипотеза', 'позначка гіпотеза')}$`)],
  ['recap', re(`^${any('рекап*', 'recap', 'итоги для клиента', 'итоги клиенту', 'підсумки для клієнта', 'client recap')}$`)],
  ['vaxo', re(`^${any('ваксо', 'vaxo')}$`)],
];

const LEADING_ARTICLE = re('^(?:a|an|the) ');
const TRAILING_PLACE = re(` ${any('в приложении', 'в вантор*', 'в vantor', 'in the app', 'in vantor', 'у застосунку', 'в застосунку')}$`);

export function termOf(side: string): Term | null {
  let s = side.trim().replace(/^[«"“„']+|[»"”'?!.]+$/gu, '').trim();
  s = s.replace(LEADING_ARTICLE, '').replace(TRAILING_PLACE, '').trim();
  s = s.replace(/^[«"“„']+|[»"”']+$/gu, '').trim();
  for (const [term, r] of TERMS) if (r.test(s)) return term;
  return null;
}

const X = '(.+?)';
const DIFFERENCE = [
  line(`${any('чем', 'чим', 'how')} ${any('отличается', 'отличаются', 'відрізняється', 'відрізняються', 'is', 'are')} ${X} ${any('от', 'від', 'different from', 'from')} ${X}`),
  line(`чем ${X} ${any('отличается', 'отличаются')} от ${X}`),
  line(`чим ${X} ${any('відрізняється', 'відрізняються')} від ${X}`),
  line(`${any('в чем', 'у чому', 'яка', 'какая', "what's", 'what is', 'what are')} (?:the )?${any('разница', 'різниця', 'difference', 'differences')} ${any('между', 'між', 'between')} ${X} ${any('и', 'і', 'та', 'and')} ${X}`),
  line(`how ${any('is', 'are')} ${X} different from ${X}`),
  line(`${X} ${any('vs.', 'vs', 'versus', 'или', 'чи', 'or')} ${X},? ${any('в чем разница', 'у чому різниця', "what's the difference")}`),
];
const DEFINITION = [
  line(`(?:${any('объясни', 'расскажи', 'поясни', 'скажи', 'підкажи', 'explain', 'tell me')} )?${any('что такое', 'что значит', 'что означает', 'что это за', 'что это такое', 'что за', 'що таке', 'що означає', 'що це за', 'що за', 'what is', "what's", 'whats', 'what are', 'what does')} ${X}(?: ${any('такое', 'значит', 'означает', 'mean', 'means')})?`),
  line(`${X}\\s*(?:—|-)?\\s*${any('это что', 'это что такое', 'що це', 'what is it', "what's that")}`),
];

export function readTerm(text: string): Intent | null {
  for (const r of DIFFERENCE) {
    const m = r.exec(text);
    if (!m) continue;
    const a = termOf(m[1]);
    const b = termOf(m[2]);
    if (a && b && a !== b) return { kind: 'app', intent: 'term', terms: [a, b] };
    // A difference question is never read as a definition.
    if (a || b) return null;
  }
  for (const r of DEFINITION) {
    const m = r.exec(text);
    if (!m) continue;
    const t = termOf(m[1]);
    if (t) return { kind: 'app', intent: 'term', terms: [t] };
  }
  return null;
}
