import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { getStrings } from '@/i18n';
import type { ColleagueLookup } from '@/features/website/api/colleagues';
import { type ColleagueContext, ColleaguesEditor, LOOKUP_DELAY_MS } from '@/features/website/components/ColleaguesEditor';
import type { ColleagueDraft } from '@/features/website/lib/colleagues';
import { type SiteContent, normaliseSettings } from '@/features/website/lib/document';

const strings = getStrings('en');
const C = strings.site.content.colleagues;

function Harness({ ctx, seen }: { ctx: ColleagueContext; seen: SiteContent[] }) {
  const [v, setV] = useState(() => normaliseSettings({ added: ['colleagues'] }).v);
  return (
    <ColleaguesEditor
      strings={strings}
      v={v}
      ctx={ctx}
      set={(patch) =>
        setV((old) => {
          const next = { ...old, ...patch };
          seen.push(next);
          return next;
        })
      }
    />
  );
}

function setup(answers: { lookup?: ColleagueLookup; draft?: ColleagueDraft; ownSite?: string } = {}) {
  const seen: SiteContent[] = [];
  const lookupColleague = vi.fn(async (_name: string): Promise<ColleagueLookup> => answers.lookup ?? null);
  const buildColleagueDraft = vi.fn(async (_links: string[]): Promise<ColleagueDraft> => answers.draft ?? { ok: false, code: 'failed' });
  let n = 0;
  const ctx: ColleagueContext = { newId: () => `c-${(n += 1)}`, lookupColleague, buildColleagueDraft, ownSite: 'ownSite' in answers ? answers.ownSite : 'vantor.app/anna_k', draftHost: 'https://vantor.app' };
  render(<Harness ctx={ctx} seen={seen} />);
  fireEvent.click(screen.getByTestId('site-add-colleague'));
  return { seen, lookupColleague, buildColleagueDraft };
}

const typeLink = (value: string) => fireEvent.change(screen.getByTestId('site-colleague-link'), { target: { value } });
const wait = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const last = (seen: SiteContent[]) => seen[seen.length - 1] as SiteContent;

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('colleague cards', () => {
  it('looks a site link up 700 ms after the last keystroke and fills the card from it', async () => {
    const { seen, lookupColleague } = setup({ lookup: { name: 'Olga Petrova', photo: 'https://vantor.test/o.jpg', methods: ['cbt'] } });
    typeLink('vantor.app/ol');
    await wait(300);
    typeLink('https://www.vantor.app/@Olga_P/?from=card');
    await wait(LOOKUP_DELAY_MS - 1);
    expect(lookupColleague).not.toHaveBeenCalled();
    await wait(1);
    expect(lookupColleague.mock.calls).toEqual([['olga_p']]);
    expect(screen.getByTestId('site-colleague-found').textContent).toContain(C.fromSite);
    expect(last(seen).colleagues[0]).toMatchObject({ username: 'olga_p', name: 'Olga Petrova', photo: 'https://vantor.test/o.jpg', methods: ['cbt'] });
    // The card keeps what was typed since the lookup began.
    expect(last(seen).colleagues[0]?.url).toBe('https://www.vantor.app/@Olga_P/?from=card');
  });

  it.each([['https://vantor.app/ab'], ['https://example.org/olga_p'], ['vantor.app/olga/blog']])('does not look up %s', async (link) => {
    const { lookupColleague } = setup();
    typeLink(link);
    await wait(LOOKUP_DELAY_MS * 2);
    expect(lookupColleague).not.toHaveBeenCalled();
    expect(screen.queryByTestId('site-colleague-missing')).toBeNull();
  });

  it.each([
    ['no_sources', C.errors.no_sources],
    ['opted_out', C.errors.opted_out],
    ['rate_limited', C.errors.rate_limited],
    ['failed', C.errors.failed],
  ] as const)('an unknown site offers the invitation; a %s answer shows its text', async (code, text) => {
    const { buildColleagueDraft } = setup({ lookup: null, draft: { ok: false, code } });
    typeLink('vantor.app/olga_p');
    await wait(LOOKUP_DELAY_MS);
    expect(screen.getByTestId('site-colleague-missing').textContent).toBe(C.notFound);
    fireEvent.click(screen.getByTestId('site-colleague-invite'));
    fireEvent.click(screen.getByRole('button', { name: new RegExp(C.addLink) }));
    const links = screen.getAllByTestId('site-invite-link');
    fireEvent.change(links[1] as HTMLElement, { target: { value: 'https://example.org/olga' } });
    await act(async () => void fireEvent.click(screen.getByTestId('site-invite-build')));
    // The typed link without a scheme goes as https.
    expect(buildColleagueDraft.mock.calls).toEqual([[['https://vantor.app/olga_p', 'https://example.org/olga']]]);
    expect(screen.getByTestId('site-invite-error').textContent).toBe(text);
  });

  it('a built draft gives the message with the first name, own site and draft address, and the share links', async () => {
    setup({ lookup: null, draft: { ok: true, token: 'tok_1', name: 'Olga Petrova' } });
    typeLink('https://vantor.app/olga_p');
    await wait(LOOKUP_DELAY_MS);
    fireEvent.click(screen.getByTestId('site-colleague-invite'));
    expect(screen.getAllByRole('button', { name: new RegExp(C.addLink) })).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: new RegExp(C.addLink) }));
    fireEvent.click(screen.getByRole('button', { name: new RegExp(C.addLink) }));
    // Three links at most.
    expect(screen.queryByRole('button', { name: new RegExp(C.addLink) })).toBeNull();
    await act(async () => void fireEvent.click(screen.getByTestId('site-invite-build')));
    const draft = 'https://vantor.app/i/tok_1';
    const message = (screen.getByTestId('site-invite-message') as HTMLTextAreaElement).value;
    expect(message).toBe(C.inviteMessage('Olga', 'vantor.app/anna_k', draft));
    expect(screen.getByRole('link', { name: C.openDraft }).getAttribute('href')).toBe(draft);
    const tg = new URL(screen.getByTestId('site-invite-telegram').getAttribute('href') ?? '');
    expect(tg.searchParams.get('url')).toBe(draft);
    expect(tg.searchParams.get('text')).not.toContain(draft);
    expect(new URL(screen.getByTestId('site-invite-whatsapp').getAttribute('href') ?? '').searchParams.get('text')).toBe(message);
  });

  it('without a site of their own the message leaves the own address out', async () => {
    setup({ lookup: null, draft: { ok: true, token: 'tok_2', name: '' }, ownSite: undefined });
    typeLink('https://vantor.app/olga_p');
    await wait(LOOKUP_DELAY_MS);
    fireEvent.click(screen.getByTestId('site-colleague-invite'));
    fireEvent.change(screen.getByTestId('site-colleague-name'), { target: { value: 'Olga  Petrova' } });
    await act(async () => void fireEvent.click(screen.getByTestId('site-invite-build')));
    expect((screen.getByTestId('site-invite-message') as HTMLTextAreaElement).value).toBe(C.inviteMessageNoSite('Olga', 'https://vantor.app/i/tok_2'));
  });
});
