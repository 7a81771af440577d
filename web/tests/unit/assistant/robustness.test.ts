// Random and adversarial input never throws; the worst time per line is measured by the benchmark.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { fullResolver, makeContext, skillsDeps } from './harness';
import { parseCommand } from '@/features/assistant/grammar/parseCommand';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { ellipticalFollowUp, isRedo, isUndo, sameForAnotherClient } from '@/features/assistant/grammar/followups';
import { readDate, readTime } from '@/features/assistant/skills/dates';
import { scheduleCommand } from '@/features/assistant/skills/scheduleGrammar';
import { planPointGrammar } from '@/features/assistant/skills/planPointGrammar';
import { supervisionDetector } from '@/features/assistant/skills/supervisionGrammar';
import { recapRequest } from '@/features/assistant/skills/recapGrammar';
import { matchClients } from '@/features/assistant/grammar/clientMatch';
import { parsePointText } from '@/features/assistant/recap/pointText';

const ctx = { methodologyIn: () => null, writeOrvik: true };
const NOW = new Date(2026, 2, 10, 14).getTime();
const clients = [{ id: '1', name: 'Велна' }, { id: '2', name: 'Anna K.' }];
const isClient = (p: string) => matchClients(p, clients).length > 0;

/** Text made of the characters the readers care about, mixed with any Unicode. */
const line = fc.oneof(
  fc.string({ unit: 'grapheme', maxLength: 4_000 }),
  fc.string({ unit: 'binary', maxLength: 4_000 }),
  fc
    .array(fc.constantFrom('переключи', 'Велну', 'на', '5.3', 'в', '18:00', '«', '»', '"', "'", 'ё', ':', ',', ' ', '\n', '*', '(', ')', 'archive', 'supervision', 'напомни', 'в следующий раз', '\u00a0', '¿', 'abre'), { maxLength: 400 })
    .map((w) => w.join(' ')),
);

function readAll(text: string): void {
  const n = normaliseRequest(text);
  parseCommand(text, ctx);
  readDate(text, NOW);
  readTime(text);
  scheduleCommand(n, (t) => readDate(t, NOW) !== null);
  planPointGrammar(n, isClient);
  supervisionDetector(n, isClient);
  recapRequest(n);
  isUndo(text);
  isRedo(text);
  sameForAnotherClient(text);
  ellipticalFollowUp(text, 'theme');
  matchClients(text, clients);
  parsePointText(text);
}

describe('robustness', () => {
  it('no reader throws on random text up to 4,000 characters', () => {
    fc.assert(
      fc.property(line, (text) => {
        expect(() => readAll(text)).not.toThrow();
      }),
      { numRuns: 300 },
    );
  });

  it('the whole chain resolves random text without throwing', async () => {
    const resolver = fullResolver(skillsDeps());
    await fc.assert(
      fc.asyncProperty(line, async (text) => {
        // A rejection fails the property.
        const action = await resolver.resolve(text, makeContext({ line: text }));
        expect(action === null || typeof action.id === 'string').toBe(true);
      }),
      { numRuns: 100 },
    );
  });

  it.each([
    ['politeness repeated', 'пожалуйста '.repeat(500)],
    ['one letter repeated', 'a'.repeat(4_000)],
    ['a name repeated', 'Велна '.repeat(600)],
    ['dates repeated', '5.3 '.repeat(900)],
    ['quotes repeated', '«'.repeat(3_000)],
  ])('adversarial input: %s', (_name, text) => {
    expect(() => readAll(text)).not.toThrow();
  });
});
