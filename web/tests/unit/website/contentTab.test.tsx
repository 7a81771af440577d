import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { getStrings } from '@/i18n';
import { ContentTab } from '@/features/website/components/ContentTab';
import type { EditorContext } from '@/features/website/components/BlockEditors';
import { normaliseSettings, type SiteSettings } from '@/features/website/lib/document';
import { installFakeCanvas } from './fakeCanvas';

const strings = getStrings('en');
const C = strings.site.content;

const ctx = (over: Partial<EditorContext> = {}): EditorContext => ({
  schedule: { sessionMin: 50, cancelHours: 24, rescheduleHours: 24, onlineBooking: false, replyHours: null },
  fromSchedule: true,
  methods: ['CBT'],
  experience: null,
  currencies: ['€'],
  scheduleOn: true,
  newId: (() => {
    let n = 0;
    return () => `id-${(n += 1)}`;
  })(),
  ...over,
});

function Harness({ initial, seen, editor = ctx() }: { initial: unknown; seen: SiteSettings[]; editor?: EditorContext }) {
  const [doc, setDoc] = useState(() => normaliseSettings(initial));
  return (
    <ContentTab
      strings={strings}
      doc={doc}
      ctx={editor}
      name="Ada"
      details=""
      suggestedSocials={['whatsapp', 'telegram', 'link']}
      hasBookingLink
      dismissedTips={new Set()}
      onDismissTip={() => undefined}
      onChange={(d) => {
        seen.push(d);
        setDoc(d);
      }}
    />
  );
}

// Texts bind short words with no-break spaces; the queries compare collapsed spaces.
const plain = (text: string) => text.replace(/\s+/gu, ' ');
const last = (seen: SiteSettings[]) => seen[seen.length - 1] as SiteSettings;
const openBlock = (id: string) => fireEvent.click(within(screen.getByTestId(`site-block-${id}`)).getByRole('button', { name: new RegExp(C.blocks[id as 'faq'].title) }));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('ContentTab', () => {
  it('Telegram as booking mode without a Telegram contact opens its editor first', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: [] }} seen={seen} />);
    fireEvent.click(screen.getByTestId('site-book-tg'));
    expect(screen.getByTestId('site-social-editor').dataset.type).toBe('telegram');
    expect(seen).toEqual([]);
    const input = within(screen.getByTestId('site-social-editor')).getByRole('textbox');
    fireEvent.change(input, { target: { value: '@ada_care' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(last(seen).v.socials).toEqual([{ t: 'telegram', u: '@ada_care' }]);
    expect(last(seen).v.bookMode).toBe('booking');
    fireEvent.click(screen.getByTestId('site-book-tg'));
    expect(last(seen).v.bookMode).toBe('tg');
  });

  it('an emptied contact is removed', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: [], v: { socials: [{ t: 'whatsapp', u: '+351 900' }] } }} seen={seen} />);
    fireEvent.click(screen.getByTestId('site-social-whatsapp'));
    fireEvent.change(within(screen.getByTestId('site-social-editor')).getByRole('textbox'), { target: { value: '  ' } });
    fireEvent.click(screen.getByRole('button', { name: C.socialDone }));
    expect(last(seen).v.socials).toEqual([]);
  });

  it.each([
    ['example.com/book', false],
    ['https://example.com', false],
    ['http://example.com', true],
    ['https://user:pw@example.com', true],
    ['https://localhost', true],
  ])('booking link %s refused: %s', (url, refused) => {
    render(<Harness initial={{ added: [], v: { bookMode: 'link', bookUrl: url } }} seen={[]} />);
    expect(screen.queryByText(plain(C.linkInvalid)) !== null).toBe(refused);
  });

  it('an FAQ answer typed with the session length stores the placeholder', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: ['faq'], v: { faq: [{ q: 'Where?', a: 'A session lasts {duration}.' }] } }} seen={seen} />);
    openBlock('faq');
    const answer = screen.getByTestId('site-faq-answer') as HTMLTextAreaElement;
    expect(answer.value).toBe(`A session lasts ${C.faq.minutes(50)}.`);
    fireEvent.change(answer, { target: { value: 'Over video, 50\u00a0minutes. Not 150 minutes.' } });
    expect(last(seen).v.faq[0]?.a).toBe('Over video, {duration}. Not 150 minutes.');
  });

  it('the picker adds a block in page order, shown and opened', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: ['faq', 'crisis'] }} seen={seen} />);
    fireEvent.click(screen.getByTestId('site-add-block'));
    const picker = screen.getByTestId('site-picker');
    expect(within(picker).getByTestId('site-pick-faq').textContent).toContain(C.alreadyAdded);
    fireEvent.click(within(picker).getByTestId('site-pick-prices'));
    expect(last(seen).added).toEqual(['prices', 'faq', 'crisis']);
    expect(last(seen).on.prices).toBe(true);
    expect(last(seen).v.currency).toBe('€');
    // Opened: its editor shows, and a shown prices block without prices needs filling in.
    expect(screen.getByTestId('site-add-service')).toBeTruthy();
    expect(within(screen.getByTestId('site-block-prices')).getByTestId('site-needs-filling')).toBeTruthy();
  });

  it('switching a block off marks it hidden; removing takes it off the page', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: ['about', 'faq'], v: { about: 'Hi' } }} seen={seen} />);
    fireEvent.click(screen.getByTestId('site-block-switch-about'));
    expect(last(seen).on.about).toBe(false);
    expect(within(screen.getByTestId('site-block-about')).getByText(C.hidden)).toBeTruthy();
    openBlock('faq');
    fireEvent.click(screen.getByTestId('site-remove-block'));
    expect(last(seen).added).toEqual(['about']);
  });

  it('a removed block hands focus to the block in its place, the one before it, then Add a block', () => {
    render(<Harness initial={{ added: ['about', 'faq', 'crisis'], v: { about: 'Hi' } }} seen={[]} />);
    const head = (id: string) => within(screen.getByTestId(`site-block-${id}`)).getByRole('button', { expanded: false });
    const removeBy = (id: string) => {
      openBlock(id);
      const button = screen.getByTestId('site-remove-block');
      button.focus();
      fireEvent.click(button);
    };
    removeBy('faq');
    expect(document.activeElement).toBe(head('crisis'));
    removeBy('crisis');
    expect(document.activeElement).toBe(head('about'));
    removeBy('about');
    expect(document.activeElement).toBe(screen.getByTestId('site-add-block'));
  });

  it('edited process steps are stored, and restoring empties them', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: ['process'] }} seen={seen} />);
    openBlock('process');
    const steps = screen.getAllByTestId('site-process-step') as HTMLTextAreaElement[];
    expect(steps.map((s) => s.value)).toEqual([C.process.stepContact, C.process.stepMeet, C.process.stepRegular, C.process.stepCancel('24 hours')]);
    fireEvent.change(steps[1] as HTMLTextAreaElement, { target: { value: 'We talk first.' } });
    expect(last(seen).v.processSteps).toEqual([C.process.stepContact, 'We talk first.', C.process.stepRegular, C.process.stepCancel('24 hours')]);
    fireEvent.click(screen.getByTestId('site-process-restore'));
    expect(last(seen).v.processSteps).toEqual([]);
  });

  it('a HEIC screenshot is refused with its message and nothing is uploaded', async () => {
    const seen: SiteSettings[] = [];
    const upload = vi.fn(async (_file: File) => 'u/r/x.jpg');
    render(<Harness initial={{ added: ['reviews'] }} seen={seen} editor={ctx({ uploadScreenshot: upload })} />);
    openBlock('reviews');
    const input = screen.getByTestId('site-screenshot-input');
    fireEvent.change(input, { target: { files: [new File(['x'], 'IMG_1.HEIC', { type: 'image/heic' })] } });
    expect((await screen.findByTestId('site-screenshot-problem')).textContent).toBe(C.reviews.heic);
    expect(upload).not.toHaveBeenCalled();
    // A readable screenshot opens in the editor; what it saves is what is uploaded.
    installFakeCanvas();
    fireEvent.change(input, { target: { files: [new File(['x'], 'chat-120x80.png', { type: 'image/png' })] } });
    // "Done" is enabled once the image has loaded and its canvas is on screen.
    await screen.findByTestId('site-shot-canvas', undefined, { timeout: 5_000 });
    fireEvent.click(screen.getByTestId('site-shot-done'));
    await vi.waitFor(() => expect(last(seen).v.reviews).toHaveLength(1), { timeout: 5_000 });
    expect(upload.mock.calls.map(([f]) => [f.name, f.type])).toEqual([['review.jpg', 'image/jpeg']]);
    expect(screen.queryByTestId('site-shot-editor')).toBeNull();
    expect(last(seen).v.reviews[0]).toMatchObject({ kind: 'image', image: 'u/r/x.jpg' });
    expect(screen.queryByTestId('site-screenshot-problem')).toBeNull();
  });

  it('a stored screenshot opens again in the editor and "Done" replaces that review\'s image only', async () => {
    const canvas = installFakeCanvas();
    const seen: SiteSettings[] = [];
    const read = vi.fn(async (_path: string) => new File(['x'], 'old-160x90.jpg', { type: 'image/jpeg' }));
    const upload = vi.fn(async (_file: File) => 'u/r/new.jpg');
    const photos = { upload: vi.fn(async () => null), url: vi.fn(async (path: string) => `https://files.test/${path}`) };
    const reviews = [
      { id: 'r1', kind: 'image', image: 'u/r/first.jpg' },
      { id: 'r2', kind: 'image', image: 'u/r/second.jpg' },
    ];
    render(<Harness initial={{ added: ['reviews'], v: { reviews } }} seen={seen} editor={ctx({ uploadScreenshot: upload, readScreenshot: read, photos })} />);
    openBlock('reviews');
    const shown = await screen.findAllByTestId('site-review-shot');
    expect(shown.map((img) => img.getAttribute('src'))).toEqual(['https://files.test/u/r/first.jpg', 'https://files.test/u/r/second.jpg']);
    fireEvent.click(screen.getAllByTestId('site-review-edit-shot')[1] as HTMLElement);
    const stage = await screen.findByTestId('site-shot-canvas');
    expect(read).toHaveBeenCalledWith('u/r/second.jpg');
    expect([stage.dataset.width, stage.dataset.height]).toEqual(['160', '90']);
    fireEvent.click(screen.getByTestId('site-shot-rotate'));
    fireEvent.click(screen.getByTestId('site-shot-done'));
    await vi.waitFor(() => expect(screen.queryByTestId('site-shot-editor')).toBeNull(), { timeout: 5_000 });
    expect(canvas.encoded).toEqual([{ type: 'image/jpeg', quality: 0.9, width: 90, height: 160 }]);
    expect(upload.mock.calls.map(([f]) => f.name)).toEqual(['review.jpg']);
    expect(last(seen).v.reviews.map((r) => [r.id, r.kind, r.image])).toEqual([
      ['r1', 'image', 'u/r/first.jpg'],
      ['r2', 'image', 'u/r/new.jpg'],
    ]);
  });

  it.each([
    ['cannot be read', async () => null],
    ['fails to download', async () => Promise.reject(new Error('offline'))],
  ])('a stored screenshot that %s says it could not be opened and changes nothing', async (_name, read) => {
    installFakeCanvas();
    const seen: SiteSettings[] = [];
    const upload = vi.fn(async (_file: File) => 'u/r/new.jpg');
    render(<Harness initial={{ added: ['reviews'], v: { reviews: [{ id: 'r1', kind: 'image', image: 'u/r/first.jpg' }] } }} seen={seen} editor={ctx({ uploadScreenshot: upload, readScreenshot: read })} />);
    openBlock('reviews');
    fireEvent.click(screen.getByTestId('site-review-edit-shot'));
    expect((await screen.findByTestId('site-screenshot-problem')).textContent).toBe(C.reviews.cannotOpen);
    expect(screen.queryByTestId('site-shot-editor')).toBeNull();
    expect(upload).not.toHaveBeenCalled();
    expect(seen).toEqual([]);
  });

  it('a review link that is not http(s) is flagged', () => {
    render(<Harness initial={{ added: ['reviews'], v: { reviews: [{ id: 'r1', kind: 'text', text: 'Good', link: 'javascript:alert(1)' }] } }} seen={[]} />);
    openBlock('reviews');
    expect(screen.getByText(plain(C.unsafeLink))).toBeTruthy();
  });

  it('up and down buttons reorder blocks; the ends do not move further', () => {
    const seen: SiteSettings[] = [];
    render(<Harness initial={{ added: ['about', 'req', 'faq'] }} seen={seen} />);
    const row = (id: string) => within(screen.getByTestId(`site-block-${id}`));
    fireEvent.click(row('about').getAllByRole('button', { name: C.moveDown })[0] as HTMLElement);
    expect(last(seen).added).toEqual(['req', 'about', 'faq']);
    fireEvent.click(row('faq').getAllByRole('button', { name: C.moveUp })[0] as HTMLElement);
    expect(last(seen).added).toEqual(['req', 'faq', 'about']);
    expect((row('req').getAllByRole('button', { name: C.moveUp })[0] as HTMLButtonElement).disabled).toBe(true);
    expect((row('about').getAllByRole('button', { name: C.moveDown })[0] as HTMLButtonElement).disabled).toBe(true);
    // The drag handle is a button reachable by keyboard.
    expect(row('req').getByTestId('site-drag-req').getAttribute('aria-roledescription')).toBe('sortable');
  });
});
