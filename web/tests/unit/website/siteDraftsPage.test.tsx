// The site drafts page against a controllable server function: the access check, at most three
// builds in flight, results filled in as they come, and no second call for finished entries.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';

type Call = { body: { action: string; links: string[] }; region?: string; resolve: (r: unknown) => void };
const calls: Call[] = [];
let session: object | null = { user: { id: 'u1' } };
const signOuts: unknown[] = [];

vi.mock('@/cloud/client', () => ({
  getSupabaseClient: () => ({
    auth: {
      getSession: async () => ({ data: { session } }),
      signOut: async (o: unknown) => (signOuts.push(o), { error: null }),
    },
  }),
  sessionStorageKey: () => 'sb-key',
  callFunction: (_name: string, body: Call['body'], region?: string) => new Promise((resolve) => calls.push({ body, region, resolve })),
}));

const { SiteDraftsPage } = await import('@/features/website');

const ok = (n: number) => ({ data: { state: 'ok', token: `token_${n}_${'x'.repeat(20)}`, name: `Therapist ${n}`, city: '', approach: '', sources: [], completeness: 80, missing: [], reused: false }, error: null });
const flush = () => act(async () => await new Promise((r) => setTimeout(r, 0)));
const inFlight = () => calls.filter((c) => c.body.links.length > 0 && !(c as { done?: boolean }).done);
function answer(c: Call, r: unknown) {
  (c as { done?: boolean }).done = true;
  c.resolve(r);
}

afterEach(() => {
  cleanup();
  calls.length = 0;
  session = { user: { id: 'u1' } };
  signOuts.length = 0;
  localStorage.clear();
});

async function openTool() {
  render(<SiteDraftsPage />);
  await flush();
  expect(calls.map((c) => [c.body, c.region])).toEqual([[{ action: 'generate', links: [] }, 'eu-west-1']]);
  answer(calls[0], { data: { state: 'no_sources' }, error: null });
  await flush();
}

describe('site drafts page', () => {
  it('refuses a user who is not an administrator; signing out takes that account\'s leftovers', async () => {
    localStorage.setItem('vantor:vaxo-wait-follow:u1', '[]');
    localStorage.setItem('vantor:onboarding-draft:u1', '{}');
    localStorage.setItem('vantor:vaxo-wait-follow:u2', '[]');
    render(<SiteDraftsPage />);
    await flush();
    answer(calls[0], { data: null, error: { code: 'not_admin', message: 'no' } });
    await flush();
    expect(screen.getByTestId('drafts-forbidden')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Выйти' }));
    await flush();
    expect(screen.getByTestId('drafts-no-session')).toBeTruthy();
    expect(signOuts).toEqual([{ scope: 'local' }]);
    expect(localStorage.getItem('vantor:vaxo-wait-follow:u1')).toBeNull();
    expect(localStorage.getItem('vantor:onboarding-draft:u1')).toBeNull();
    expect(localStorage.getItem('vantor:vaxo-wait-follow:u2')).toBe('[]');
  });

  it('asks for a sign-in without a session, before any call', async () => {
    session = null;
    render(<SiteDraftsPage />);
    await flush();
    expect(screen.getByTestId('drafts-no-session')).toBeTruthy();
    expect(calls).toEqual([]);
  });

  it('builds seven entries with at most three calls in flight, and a second build sends only the failed one', async () => {
    await openTool();
    const lines = Array.from({ length: 7 }, (_, i) => `t.me/therapist${i}`).join('\n');
    fireEvent.change(screen.getByRole('textbox'), { target: { value: `${lines}\nb17.ru/article/1` } });
    fireEvent.click(screen.getByRole('button', { name: 'Дальше' }));
    fireEvent.click(screen.getByRole('button', { name: 'Собрать сайты' }));
    await flush();
    let most = 0;
    let n = 0;
    while (inFlight().length > 0) {
      most = Math.max(most, inFlight().length);
      const c = inFlight()[0];
      answer(c, n === 2 ? { data: null, error: { code: 'request_failed', message: 'x' } } : ok(n));
      n += 1;
      await flush();
    }
    expect(most).toBe(3);
    expect(n).toBe(7);
    expect(calls.slice(1).every((c) => c.region === 'eu-west-1' && c.body.links[0].startsWith('https://t.me/'))).toBe(true);
    expect(screen.getAllByTestId('drafts-row').map((r) => r.dataset.state)).toEqual(['ok', 'ok', 'error', 'ok', 'ok', 'ok', 'ok']);
    const failed = calls[3].body.links;
    fireEvent.click(screen.getByRole('button', { name: 'Изменить сообщение' }));
    fireEvent.click(screen.getByRole('button', { name: 'Собрать сайты' }));
    await flush();
    expect(inFlight().map((c) => c.body.links)).toEqual([failed]);
  });
});
