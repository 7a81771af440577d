// Step 4: "what can you do" and the like, alone or several in a row.
import { any, line, re } from '../patterns';

const OPENER = `(?:${any('а', 'ну', 'так', 'и')} )?`;
const ASK = `(?:${any('расскажи', 'скажи', 'подскажи', 'объясни', 'напомни', 'розкажи', 'підкажи', 'поясни', 'tell me', 'so')}(?: ${any('мне', 'мені', 'me')})? )?`;
const QUESTIONS = [
  'кто ты(?: (?:такой|такая|такое))?',
  'что ты',
  'ты кто',
  'что (?:ты )?(?:умеешь|можешь)(?: делать)?',
  'как (?:тобой|с тобой) (?:пользоваться|работать)',
  'какие (?:у тебя )?(?:есть )?команды(?: ты (?:знаешь|понимаешь))?',
  'что (?:тебе )?можно (?:сказать|попросить|спросить)',
  'чем (?:ты )?(?:можешь )?(?:мне )?помочь',
  'чем ты (?:занимаешься|полезен|полезна)',
  'зачем ты(?: (?:нужен|нужна|нужно))?',
  'расскажи о себе',
  'помощь',
  'справка',
  'помоги',
  'хто ти(?: такий| така)?',
  'що ти(?: (?:вмієш|можеш)(?: робити)?)?',
  'як (?:тобою|з тобою) (?:користуватися|працювати)',
  'які (?:в тебе |у тебе )?(?:є )?команди',
  'чим (?:ти )?(?:можеш )?(?:мені )?допомогти',
  'розкажи про себе',
  'допомога',
  'довідка',
  'допоможи',
  'who are you',
  'what are you',
  'what can you do',
  'what do you do',
  'what can you help me with',
  'how can you help(?: me)?',
  'what are you able to do',
  'how do i use you',
  'what commands do you know',
  'tell me about yourself',
  'help',
  '/help',
];
const HELP_QUESTION = line(`${OPENER}${ASK}(?:${QUESTIONS.join('|')})`);
const SPLIT = re('\\s*[,;]\\s*(?:(?:и|і|й|та|and) )?| (?:и|і|й|та|and) ');

export function isHelpQuestion(text: string): boolean {
  const whole = text.replace(/,/g, ' ').replace(/\s+/gu, ' ').trim();
  if (whole !== '' && HELP_QUESTION.test(whole)) return true;
  const parts = text.split(new RegExp(SPLIT.source, 'giu')).map((p) => p.trim()).filter((p) => p !== '');
  return parts.length >= 2 && parts.every((p) => HELP_QUESTION.test(p));
}
