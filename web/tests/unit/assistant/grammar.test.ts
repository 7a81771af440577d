import { describe, expect, it } from 'vitest';
import { parseCommand, MAX_COMMAND_LENGTH } from '@/features/assistant/grammar/parseCommand';
import { detectMethodology } from '@/features/assistant/grammar/methodology';
import file from './cases/grammar.json';

interface Case {
  step: string;
  line: string;
  writeOrvik?: boolean;
  expect: unknown;
}

const cases = (file.cases as Case[]).map((c) => ({ ...c, name: `${c.step}: ${JSON.stringify(c.line)}` }));

function context(writeOrvik: boolean) {
  return { methodologyIn: (t: string) => detectMethodology(t, file.methodologies), writeOrvik };
}

describe('command grammar', () => {
  it.each(cases)('$name', (c) => {
    expect(parseCommand(c.line, context(c.writeOrvik ?? true))).toEqual(c.expect);
  });

  it('reads no line longer than the limit, unless it is a message for the makers', () => {
    const long = `открой расписание ${'очень '.repeat(60)}`;
    expect(long.length).toBeGreaterThan(MAX_COMMAND_LENGTH);
    expect(parseCommand(long, context(false))).toBeNull();
    expect(parseCommand(`у меня есть идея: ${'длинная '.repeat(60)}`, context(true))).toMatchObject({ kind: 'writeOrvik', topic: 'idea' });
  });
});
