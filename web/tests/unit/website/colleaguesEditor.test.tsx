import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { onTrack } from '@/analytics';
import { getStrings } from '@/i18n';
import type { ColleagueLookup } from '@/features/website/api/colleagues';
import { COLLEAGUE_METHODS_MAX, type ColleagueContext, ColleaguesEditor, LOOKUP_DELAY_MS } from '@/features/website/components/ColleaguesEditor';
import type { ColleagueDraft } from '@/features/website/lib/colleagues';
import { type SiteContent, normaliseSettings } from '@/features/website/lib/document';
import type { PhotoFolder } from '@/features/website/lib/photos';
import type { PhotoStore } from '@/features/website/lib/photoStore';

const strings = getStrings('en');
const C = strings.site.content.colleagues;

function Harness({ ctx, seen, initial }: { ctx: ColleagueContext; seen: SiteContent[]; initial?: unknown[] }) {
  const [v, setV] = useState(() => normaliseSettings({ added: ['colleagues'], v: { colleagues: initial ?? [] } }).v);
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

function setup(answers: { lookup?: ColleagueLookup; draft?: ColleagueDraft; ownSite?: string } = {}, extra: Partial<ColleagueContext> = {}, initial?: unknown[]) {
  const seen: SiteContent[] = [];
  const lookupColleague = vi.fn(async (_name: string): Promise<ColleagueLookup> => answers.lookup ?? null);
  const buildColleagueDraft = vi.fn(async (_links: string[]): Promise<ColleagueDraft> => answers.draft ?? { ok: false, code: 'failed' });
  let n = 0;
  const ctx: ColleagueContext = { newId: () => `c-${(n += 1)}`, lookupColleague, buildColleagueDraft, ownSite: 'ownSite' in answers ? answers.ownSite : 'vantor.app/anna_k', draftHost: 'https://vantor.app', ...extra };
  render(<Harness ctx={ctx} seen={seen} initial={initial} />);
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

/** Site events sent while the test runs. */
function events() {
  const sent: Array<[string, Record<string, unknown>]> = [];
  const stop = onTrack((event, properties) => sent.push([event, properties]));
  return { added: () => sent.filter(([e]) => e === 'site_colleague_added').map(([, p]) => p), stop };
}

describe('colleague cards filled by hand', () => {
  beforeAll(() => {
    URL.createObjectURL ??= () => 'blob:local';
    URL.revokeObjectURL ??= () => undefined;
    // The opened list scrolls its first option into view; the test DOM has no layout.
    Element.prototype.scrollIntoView ??= () => undefined;
  });

  const METHODS = ['cbt', 'act', 'emdr', 'gestalt', 'schema', 'dbt'].map((slug) => ({ slug, name: `Method ${slug.toUpperCase()}` }));

  it('stores the chosen photo in the colleagues folder and counts the card once as added by hand', async () => {
    const folders: Array<PhotoFolder | undefined> = [];
    const store: PhotoStore = {
      upload: async (_file, folder) => {
        folders.push(folder);
        return 'me/c/0f0e0d0c-0b0a-4909-8807-060504030201.png';
      },
      url: async (path) => `https://signed/${path}`,
    };
    const track = events();
    const { seen } = setup({ lookup: null }, { photos: store });
    typeLink('https://vantor.app/olga_p');
    await wait(LOOKUP_DELAY_MS);
    const png = new File([new Uint8Array(8)], 'olga.png', { type: 'image/png' });
    await act(async () => void fireEvent.change(screen.getByTestId('site-colleague-photo-input'), { target: { files: [png] } }));
    expect(folders).toEqual(['c']);
    expect(last(seen).colleagues[0]?.photo).toBe('me/c/0f0e0d0c-0b0a-4909-8807-060504030201.png');
    // One photo per card: no second one is offered.
    expect(screen.queryByTestId('site-colleague-photo-add')).toBeNull();
    fireEvent.change(screen.getByTestId('site-colleague-name'), { target: { value: 'Olga' } });
    fireEvent.change(screen.getByTestId('site-colleague-name'), { target: { value: 'Olga P' } });
    expect(track.added()).toEqual([{ linked: false }]);
    track.stop();
  });

  it('counts a card filled from a colleague\'s site as linked, and cards already in the document not at all', async () => {
    const track = events();
    setup({ lookup: { name: 'Olga Petrova', photo: '', methods: [] } }, {}, [{ id: 'old', name: 'Ivan', url: 'https://vantor.app/ivan_k' }]);
    await wait(LOOKUP_DELAY_MS);
    // The stored card's own lookup fills it without counting it as a new colleague.
    expect(track.added()).toEqual([]);
    const links = screen.getAllByTestId('site-colleague-link');
    fireEvent.change(links[1] as HTMLElement, { target: { value: 'vantor.app/olga_p' } });
    await wait(LOOKUP_DELAY_MS);
    expect(track.added()).toEqual([{ linked: true }]);
    track.stop();
  });

  // The picker is a list that opens first; its options carry their slug.
  const picker = () => screen.getByTestId('site-colleague-add-method');
  const listed = () => screen.queryAllByRole('option').map((o) => o.getAttribute('data-value'));
  const pick = (slug: string) => {
    fireEvent.keyDown(picker(), { key: 'Enter' });
    fireEvent.click(screen.getByRole('option', { name: METHODS.find((m) => m.slug === slug)?.name }));
  };
  const offered = () => {
    fireEvent.keyDown(picker(), { key: 'Enter' });
    const slugs = listed();
    fireEvent.keyDown(screen.getByRole('listbox'), { key: 'Escape' });
    return slugs;
  };

  it('picks up to five methods from the catalogue, each once, and removes them', async () => {
    const { seen } = setup({ lookup: null }, { methodChoices: METHODS });
    pick('emdr');
    pick('cbt');
    expect(last(seen).colleagues[0]?.methods).toEqual(['emdr', 'cbt']);
    // A chosen method is no longer offered.
    expect(offered()).toEqual(['act', 'gestalt', 'schema', 'dbt']);
    expect(screen.getAllByTestId('site-colleague-method').map((x) => x.textContent)).toEqual(['Method EMDR', 'Method CBT']);
    pick('act');
    pick('gestalt');
    pick('schema');
    expect(last(seen).colleagues[0]?.methods).toHaveLength(COLLEAGUE_METHODS_MAX);
    expect(screen.queryByTestId('site-colleague-add-method')).toBeNull();
    // The picker is gone with the fifth method; focus stays in the field, on the newest chip.
    expect(document.activeElement).toBe(screen.getByRole('button', { name: `${strings.site.content.remove}: Method SCHEMA` }));
    fireEvent.click(screen.getByRole('button', { name: `${strings.site.content.remove}: Method CBT` }));
    expect(last(seen).colleagues[0]?.methods).toEqual(['emdr', 'act', 'gestalt', 'schema']);
    expect(offered()).toEqual(['cbt', 'dbt']);
  });

  it('adds no method from keys pressed on the closed picker; a method is added only when chosen in the list', async () => {
    const { seen } = setup({ lookup: null }, { methodChoices: METHODS });
    const methods = () => seen.at(-1)?.colleagues[0]?.methods ?? [];
    picker().focus();
    for (const key of ['ArrowRight', 'ArrowLeft', 'm', 'M', 'Home', 'End']) fireEvent.keyDown(picker(), { key });
    expect(methods()).toEqual([]);
    expect(listed()).toEqual([]);
    // Arrow down opens the list; moving in it chooses nothing until Enter.
    fireEvent.keyDown(picker(), { key: 'ArrowDown' });
    expect(listed()).toEqual(['cbt', 'act', 'emdr', 'gestalt', 'schema', 'dbt']);
    expect(methods()).toEqual([]);
    fireEvent.keyDown(screen.getByRole('option', { name: 'Method ACT' }), { key: 'Enter' });
    expect(methods()).toEqual(['act']);
    expect(listed()).toEqual([]);
  });

  it('offers one optional service edited as on the price list, kept by the document, and removable', async () => {
    const { seen } = setup({}, { currencies: ['€'] });
    expect(screen.queryByTestId('site-colleague-service')).toBeNull();
    fireEvent.click(screen.getByTestId('site-colleague-add-service'));
    expect(screen.queryByTestId('site-colleague-add-service')).toBeNull();
    const card = screen.getByTestId('site-colleague-service');
    fireEvent.change(within(card).getByLabelText(`${strings.site.content.prices.price}, €`), { target: { value: '80 EUR' } });
    fireEvent.click(within(card).getByRole('button', { name: strings.site.content.prices.inPerson }));
    fireEvent.change(screen.getByTestId('site-colleague-name'), { target: { value: 'Olga' } });
    const service = last(seen).colleagues[0]?.service;
    expect(service).toMatchObject({ title: strings.siteDraft.serviceTemplates[0], price: '80', formats: ['online', 'inperson'] });
    // What the editor stores survives the document's normaliser unchanged.
    expect(normaliseSettings({ v: { colleagues: last(seen).colleagues } }).v.colleagues[0]?.service).toEqual(service);
    fireEvent.click(screen.getByTestId('site-colleague-remove-service'));
    expect(last(seen).colleagues[0]?.service).toBeNull();
    expect(screen.getByTestId('site-colleague-add-service')).toBeTruthy();
  });
});
