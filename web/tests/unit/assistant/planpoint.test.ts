import { describe, expect, it } from 'vitest';
import { matchClients } from '@/features/assistant/grammar/clientMatch';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { planPointGrammar } from '@/features/assistant/skills/planPointGrammar';
import file from './cases/planpoint.json';

const clients = file.clients.map((name, i) => ({ id: String(i), name }));
const isClient = (p: string) => matchClients(p, clients).length > 0;

describe('plan point grammar', () => {
  it.each(file.cases)('$name', (c) => {
    expect(planPointGrammar(normaliseRequest(c.line), isClient)).toEqual(c.expect);
  });
});
