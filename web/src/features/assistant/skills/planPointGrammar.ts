// "Напомни в следующий раз спросить Велну про сестру": an item for the next session's plan.
import { any, re } from '../grammar/patterns';
import { nameInText } from '../grammar/nameInText';

export const MAX_PLAN_LINE = 300;

const NEXT_PLAN = `(?:план\\p{L}* (?:следующ\\p{L}*|наступн\\p{L}*) (?:сесси\\p{L}*|встреч\\p{L}*|сесі\\p{L}*|зустріч\\p{L}*|раз\\p{L}*)|${any('next session plan', "next session's plan", 'the next session plan', "the next session's plan")})`;
const ADD_TO_PLAN = re(`^${any('добавь', 'запиши', 'внеси', 'додай', 'add', 'put')} ${any('в', 'у', 'до', 'to', 'in', 'into')} ${NEXT_PLAN}(?:\\s*[:,—-]\\s*|\\s+|$)(.*)$`);

const REMIND = `(?:напомни(?: мне)?|не забудь|не дай(?: мне)? забыть|запомни|запиши|отметь|нагадай(?: мені)?|не дай мені забути|запам['’ʼ]ятай|${any('remind me', "don't let me forget", 'do not let me forget', 'make a note', 'note')})`;
const NEXT_TIME = `(?:${any('в следующий раз', 'на следующий раз', 'к следующему разу', 'на наступний раз', 'for next time', 'наступного разу', 'next time')}|на следующей ${any('сессии', 'встрече')}|в следующую ${any('сессию', 'встречу')}|к следующей ${any('сессии', 'встрече')}|на наступній ${any('сесії', 'зустрічі')}|до наступної ${any('сесії', 'зустрічі')}|${any('at', 'in', 'for')} (?:${any('the', 'our')} )?next ${any('session', 'meeting')})`;
const LEAD_VERB = re(`^${REMIND}(?![\\p{L}])[\\s,:]*(.*)$`);
const MARK_THEN_VERB = re(`^(${NEXT_TIME})[\\s,]+${REMIND}(?![\\p{L}])[\\s,:]*(.*)$`);
const TRAILING_VERB = re(`^(.*?)[\\s,]+${REMIND}[\\s.!]*$`);
const MARK = re(`(?:^|[\\s,])${NEXT_TIME}(?![\\p{L}])`);
const LEADING_WORDS = re(`^(?:${any('что', 'чтобы', 'що', 'щоб', 'to', 'that')} )?(?:${any('нужно', 'надо', 'треба', 'потрібно', 'i need to', 'i should', 'we should')} )?`);

export interface PlanPointRequest {
  kind: 'plan';
  /** A client phrase found in the text, or null for the current client. */
  client: string | null;
  text: string;
}

function finish(raw: string, isClient: (phrase: string) => boolean): PlanPointRequest {
  let text = raw.replace(/\s+/gu, ' ').trim().replace(LEADING_WORDS, '');
  let client: string | null = null;
  const hit = nameInText(text, isClient);
  if (hit) {
    client = hit.phrase;
    text = hit.text;
  }
  text = text.replace(/^[\s,:;-]+/u, '').replace(/[\s,;]+$/u, '');
  if (text !== '') text = text[0].toLocaleUpperCase() + text.slice(1);
  return { kind: 'plan', client, text };
}

export function planPointGrammar(line: string, isClient: (phrase: string) => boolean): PlanPointRequest | null {
  if (line.length > MAX_PLAN_LINE) return null;
  const t = line.trim();
  const add = ADD_TO_PLAN.exec(t);
  if (add) return finish(add[1], isClient);
  let body: string | null = null;
  const markFirst = MARK_THEN_VERB.exec(t);
  if (markFirst) body = `${markFirst[1]} ${markFirst[2]}`;
  else {
    const lead = LEAD_VERB.exec(t);
    if (lead) body = lead[1];
    else {
      const trailing = TRAILING_VERB.exec(t);
      if (trailing) body = trailing[1];
    }
  }
  if (body === null || !MARK.test(body)) return null;
  return finish(body.replace(MARK, ' '), isClient);
}
