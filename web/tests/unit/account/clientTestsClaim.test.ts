// Client tests claimed from the web site: new clients are announced and counted once per user.
import { describe, expect, it, vi } from 'vitest';
import { ClientTestsClaim } from '@/features/account/api/clientTestsClaim';

type Answer = { data: unknown; error: { code?: string } | null };

function claim(answer: Answer | (() => Promise<Answer>)) {
  const deps = {
    rpc: vi.fn(typeof answer === 'function' ? answer : async () => answer),
    track: vi.fn(),
    log: vi.fn(),
    announce: vi.fn(),
    toast: vi.fn(),
  };
  return { c: new ClientTestsClaim(deps), deps };
}

describe('client tests claim', () => {
  it.each<[string, Answer, number, unknown[] | null]>([
    ['links with new clients', { data: [{ links_claimed: 3, clients_created: 2 }], error: null }, 2, [{ links: 3, clients: 2 }]],
    ['a single row object', { data: { links_claimed: 1, clients_created: 1 }, error: null }, 1, [{ links: 1, clients: 1 }]],
    ['links for known clients only', { data: [{ links_claimed: 2, clients_created: 0 }], error: null }, 0, [{ links: 2, clients: 0 }]],
    ['nothing to claim', { data: [{ links_claimed: 0, clients_created: 0 }], error: null }, 0, null],
    ['an empty answer', { data: [], error: null }, 0, null],
    ['a garbled count', { data: [{ links_claimed: 'x', clients_created: -4 }], error: null }, 0, null],
  ])('%s', async (_name, answer, created, tracked) => {
    const { c, deps } = claim(answer);
    expect(await c.run('u1')).toBe(created);
    expect(deps.track.mock.calls).toEqual(tracked ? [['client_test_links_claimed', tracked[0]]] : []);
    expect(deps.announce).toHaveBeenCalledTimes(created > 0 ? 1 : 0);
    expect(deps.toast.mock.calls).toEqual(created > 0 ? [[created]] : []);
    expect(deps.log).not.toHaveBeenCalled();
  });

  it('an error is logged with its code and changes nothing', async () => {
    const { c, deps } = claim({ data: null, error: { code: 'PGRST202' } });
    expect(await c.run('u1')).toBe(0);
    expect(deps.log).toHaveBeenCalledWith('Client test claim failed. PGRST202');
    expect(deps.announce).not.toHaveBeenCalled();
    expect(deps.toast).not.toHaveBeenCalled();
  });

  it('a thrown call is logged, not raised', async () => {
    const { c, deps } = claim(async () => {
      throw new Error('offline');
    });
    expect(await c.run('u1')).toBe(0);
    expect(deps.log).toHaveBeenCalledWith('Client test claim failed. offline');
  });

  it('claims once per user for the page, again for another user', async () => {
    const { c, deps } = claim({ data: [{ links_claimed: 1, clients_created: 1 }], error: null });
    await c.run('u1');
    expect(await c.run('u1')).toBe(0);
    await c.run('u2');
    expect(deps.rpc).toHaveBeenCalledTimes(2);
    expect(deps.toast).toHaveBeenCalledTimes(2);
  });
});
