import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { getStrings } from '@/i18n';
import { BlockEditor, type EditorContext } from '@/features/website/components/BlockEditors';
import { PhotoList } from '@/features/website/components/PhotoList';
import { type SiteContent, normaliseSettings } from '@/features/website/lib/document';
import type { PhotoStore } from '@/features/website/lib/photoStore';

const strings = getStrings('en');
const P = strings.site.content.photos;

beforeAll(() => {
  // jsdom has no object addresses; the list shows a local preview from one while the signed address is on its way.
  URL.createObjectURL ??= () => 'blob:local';
  URL.revokeObjectURL ??= () => undefined;
});
afterEach(cleanup);

/** A store whose uploads finish when the test says so. */
function heldStore() {
  const waiting: Array<{ name: string; done: (path: string | null) => void }> = [];
  const store: PhotoStore = {
    upload: (file) => new Promise((done) => waiting.push({ name: file.name, done })),
    url: (path) => Promise.resolve(`https://signed/${path}`),
  };
  return { store, waiting };
}

const png = (name: string) => new File([new Uint8Array(10)], name, { type: 'image/png' });

function Lone({ initial, max, store, seen }: { initial: string[]; max: number; store: PhotoStore; seen: string[][] }) {
  const [paths, setPaths] = useState(initial);
  return (
    <PhotoList
      strings={strings}
      label="Photos"
      paths={paths}
      max={max}
      store={store}
      testId="list"
      onChange={(p) => {
        seen.push(p);
        setPaths(p);
      }}
    />
  );
}

const choose = (files: File[]) => fireEvent.change(screen.getByTestId('list-input'), { target: { files } });
const shown = () => screen.queryAllByTestId('site-photo').map((li) => li.dataset.path);

describe('PhotoList', () => {
  it('uploads in parallel behind placeholders and lists the stored photos in the order chosen', async () => {
    const { store, waiting } = heldStore();
    const seen: string[][] = [];
    render(<Lone initial={['t/old.jpg']} max={12} store={store} seen={seen} />);
    choose([png('a.png'), png('b.png')]);
    expect(screen.getAllByTestId('site-photo-pending')).toHaveLength(2);
    expect(waiting.map((w) => w.name)).toEqual(['a.png', 'b.png']);
    // The second finishes first; nothing joins the list until both are done.
    await act(async () => waiting[1]?.done('t/b.png'));
    expect(seen).toEqual([]);
    await act(async () => waiting[0]?.done('t/a.png'));
    expect(seen).toEqual([['t/old.jpg', 't/a.png', 't/b.png']]);
    expect(screen.queryAllByTestId('site-photo-pending')).toHaveLength(0);
    await waitFor(() => expect(screen.getByAltText(P.photo(1)).getAttribute('src')).toBe('https://signed/t/old.jpg'));
  });

  it('takes only as many as the limit leaves and then offers no more', async () => {
    const { store, waiting } = heldStore();
    const seen: string[][] = [];
    const eleven = Array.from({ length: 11 }, (_, i) => `t/${i}.jpg`);
    render(<Lone initial={eleven} max={12} store={store} seen={seen} />);
    choose([png('a.png'), png('b.png'), png('c.png')]);
    expect(waiting.map((w) => w.name)).toEqual(['a.png']);
    expect(screen.queryByTestId('list-add')).toBeNull();
    await act(async () => waiting[0]?.done('t/a.png'));
    expect(seen.at(-1)).toHaveLength(12);
    expect(screen.queryByTestId('list-add')).toBeNull();
  });

  it('refuses other types with the types message and reports a failed upload', async () => {
    const { store, waiting } = heldStore();
    const seen: string[][] = [];
    render(<Lone initial={[]} max={12} store={store} seen={seen} />);
    choose([new File(['x'], 'a.gif', { type: 'image/gif' })]);
    expect(screen.getByTestId('site-photo-problem').textContent).toBe(strings.site.content.reviews.wrongType);
    expect(waiting).toHaveLength(0);
    choose([png('a.png'), png('b.png')]);
    expect(screen.queryByTestId('site-photo-problem')).toBeNull();
    await act(async () => {
      waiting[0]?.done(null);
      waiting[1]?.done('t/b.png');
    });
    expect(screen.getByTestId('site-photo-problem').textContent).toBe(strings.site.editor.saveFailed);
    expect(seen).toEqual([['t/b.png']]);
  });

  it('moves and removes photos', () => {
    const { store } = heldStore();
    const seen: string[][] = [];
    render(<Lone initial={['t/1.jpg', 't/2.jpg', 't/3.jpg']} max={12} store={store} seen={seen} />);
    const second = screen.getAllByTestId('site-photo')[1] as HTMLElement;
    fireEvent.click(within(second).getByRole('button', { name: strings.site.content.moveLeft }));
    expect(shown()).toEqual(['t/2.jpg', 't/1.jpg', 't/3.jpg']);
    fireEvent.click(within(screen.getAllByTestId('site-photo')[2] as HTMLElement).getByRole('button', { name: strings.site.content.remove }));
    expect(seen.at(-1)).toEqual(['t/2.jpg', 't/1.jpg']);
  });
});

const ctx = (over: Partial<EditorContext> = {}): EditorContext => ({
  schedule: { sessionMin: 50, cancelHours: 24, rescheduleHours: 24, onlineBooking: false, replyHours: null },
  fromSchedule: true,
  methods: [],
  experience: null,
  currencies: ['€'],
  scheduleOn: true,
  newId: () => 'id-1',
  ...over,
});

function Block({ id, initial, editor, seen }: { id: 'office' | 'edu' | 'approach'; initial: unknown; editor: EditorContext; seen: SiteContent[] }) {
  const [v, setV] = useState(() => normaliseSettings(initial).v);
  return (
    <BlockEditor
      id={id}
      strings={strings}
      v={v}
      ctx={editor}
      // As the Content tab does: the patch applies to the content of the render that made the setter.
      set={(patch) => {
        const next = { ...v, ...patch };
        seen.push(next);
        setV(next);
      }}
    />
  );
}

describe('photo lists in the block editors', () => {
  it('an office photo that arrives after the address was edited keeps the edit', async () => {
    const { store, waiting } = heldStore();
    const seen: SiteContent[] = [];
    render(<Block id="office" initial={{ added: ['office'] }} editor={ctx({ photos: store })} seen={seen} />);
    fireEvent.change(screen.getByTestId('site-office-photos-input'), { target: { files: [png('room.png')] } });
    fireEvent.change(screen.getByTestId('site-office-address'), { target: { value: 'Main St 1' } });
    await act(async () => waiting[0]?.done('t/room.png'));
    expect(seen.at(-1)).toMatchObject({ address: 'Main St 1', officePhotos: ['t/room.png'] });
  });

  it('an education entry holds one diploma scan, replaced only after removing it', async () => {
    const { store, waiting } = heldStore();
    const seen: SiteContent[] = [];
    render(<Block id="edu" initial={{ added: ['edu'], v: { edu: [{ id: 'e1', title: 'MSc' }] } }} editor={ctx({ photos: store })} seen={seen} />);
    fireEvent.change(screen.getByTestId('site-edu-scan-input'), { target: { files: [png('d.png')] } });
    expect(screen.queryByTestId('site-edu-scan-add')).toBeNull();
    await act(async () => waiting[0]?.done('t/d.png'));
    expect(seen.at(-1)?.edu[0]?.scan).toBe('t/d.png');
    expect(screen.queryByTestId('site-edu-scan-add')).toBeNull();
    fireEvent.click(within(screen.getByTestId('site-edu-scan')).getByRole('button', { name: strings.site.content.remove }));
    expect(seen.at(-1)?.edu[0]?.scan).toBe('');
    expect(screen.getByTestId('site-edu-scan-add')).toBeTruthy();
  });

  it('without a photo store no photo list is offered', () => {
    render(<Block id="office" initial={{ added: ['office'] }} editor={ctx()} seen={[]} />);
    expect(screen.queryByTestId('site-office-photos')).toBeNull();
  });
});

describe("the approach editor's suggestion", () => {
  const S = strings.site.content.approachSuggestion;
  it('fills an empty explanation from the methods and goes once there is text', () => {
    const seen: SiteContent[] = [];
    render(<Block id="approach" initial={{ added: ['approach'] }} editor={ctx({ methods: ['CBT', 'ACT'], methodSlugs: ['cbt', 'act'] })} seen={seen} />);
    fireEvent.click(screen.getByTestId('site-approach-suggest'));
    expect(seen.at(-1)?.approachText).toBe(`${S.explanations.cbt} ${S.explanations.act}`);
    expect(screen.queryByTestId('site-approach-suggest')).toBeNull();
  });

  it.each([
    ['no methods', { methods: [], methodSlugs: [] }, { added: ['approach'] }],
    ['methods without a paragraph', { methods: ['Other'], methodSlugs: ['unknown-method'] }, { added: ['approach'] }],
    ['text already written', { methods: ['CBT'], methodSlugs: ['cbt'] }, { added: ['approach'], v: { approachText: 'Mine.' } }],
  ])('is not offered with %s', (_name, over, initial) => {
    render(<Block id="approach" initial={initial} editor={ctx(over)} seen={[]} />);
    expect(screen.queryByTestId('site-approach-suggest')).toBeNull();
  });
});
