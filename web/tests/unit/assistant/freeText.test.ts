import { describe, expect, it } from 'vitest';
import { matchClients } from '@/features/assistant/grammar/clientMatch';
import { nameInText } from '@/features/assistant/grammar/nameInText';
import file from './cases/freeText.json';

const clients = file.clients.map((name, i) => ({ id: String(i), name }));
const isClient = (phrase: string) => matchClients(phrase, clients).length > 0;

describe('a client name in free text', () => {
  it.each(file.cases)('$name', (c) => {
    expect(nameInText(c.text, isClient)).toEqual(c.expect);
  });
});
