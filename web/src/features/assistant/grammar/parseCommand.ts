// The command grammar: the first step that reads the line wins; nothing read means a question.
import { normaliseRequest } from '../vocabulary/normalise';
import { pageVocabulary, type Vocabulary } from '../vocabulary/vocabulary';
import type { GrammarContext, Intent } from './intents';
import { readAddClient } from './steps/addClient';
import { readAppQuestion } from './steps/appQuestions';
import { readArchive, readUnarchive } from './steps/archive';
import { readClientMethodology } from './steps/clientMethodology';
import { readDescribeClient } from './steps/describeClient';
import { isGreeting } from './steps/greeting';
import { isHelpQuestion } from './steps/help';
import { readLanguage } from './steps/language';
import { readNavigation } from './steps/navigation';
import { readOtherLanguage } from './steps/otherLanguages';
import { readProcessing } from './steps/processing';
import { readRenameClient } from './steps/renameClient';
import { readRenameSession } from './steps/renameSession';
import { readShowTheWay } from './steps/showTheWay';
import { readSound } from './steps/sound';
import { readTerm } from './steps/terms';
import { readTheme } from './steps/theme';
import { readWhatsNew } from './steps/whatsNew';
import { readWriteOrvik } from './steps/writeOrvik';

export const MAX_COMMAND_LENGTH = 300;

type Step = (text: string, ctx: GrammarContext, vocab: Vocabulary) => Intent | null;

/** Steps 6 to 19 over the normalised line, in order. */
const STEPS: Step[] = [
  (t) => readAppQuestion(t),
  (t) => readProcessing(t),
  (t) => readTerm(t),
  (t) => readTheme(t),
  (t) => readLanguage(t),
  (t) => readSound(t),
  (t) => readShowTheWay(t),
  (t) => readRenameSession(t),
  (t) => readRenameClient(t),
  (t) => readUnarchive(t),
  (t) => readArchive(t),
  (t) => readDescribeClient(t),
  (t) => readAddClient(t),
  (t, ctx) => readClientMethodology(t, ctx),
  (t, _ctx, vocab) => readOtherLanguage(t, vocab),
  (t) => readNavigation(t),
];

export function parseCommand(raw: string, ctx: GrammarContext, vocab: Vocabulary = pageVocabulary): Intent | null {
  if (ctx.writeOrvik) {
    const write = readWriteOrvik(raw, vocab.current);
    if (write) return write;
  }
  if (isGreeting(raw, vocab.current)) return { kind: 'help' };
  const text = normaliseRequest(raw, vocab);
  if (text === '' || text.length > MAX_COMMAND_LENGTH || /[\r\n]/u.test(text)) return null;
  if (isHelpQuestion(text)) return { kind: 'help' };
  const news = readWhatsNew(text);
  if (news) return news;
  for (const step of STEPS) {
    const hit = step(text, ctx, vocab);
    if (hit) return hit;
  }
  return null;
}
