import { describe, expect, it } from 'vitest';
import { matchClients } from '@/features/assistant/grammar/clientMatch';
import file from './cases/clientMatch.json';

describe('client-name match', () => {
  it.each(file.cases)('$name', (c) => {
    const clients = 'only' in c && c.only ? file.clients.filter((x) => (c.only as string[]).includes(x.id)) : file.clients;
    expect(matchClients(c.phrase, clients).map((x) => x.id)).toEqual(c.expect);
  });
});
