import { describe, expect, it } from 'vitest';
import { matchClients } from '@/features/assistant/grammar/clientMatch';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { supervisionDetector } from '@/features/assistant/skills/supervisionGrammar';
import file from './cases/supervision.json';

const clients = file.clients.map((name, i) => ({ id: String(i), name }));
const isClient = (p: string) => matchClients(p, clients).length > 0;

describe('supervision detector', () => {
  it.each(file.cases)('$name', (c) => {
    expect(supervisionDetector(normaliseRequest(c.line), isClient)).toEqual(c.expect);
  });
});
