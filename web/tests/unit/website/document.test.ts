import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { BLOCK_ORDER, DEFAULT_ADDED, PICKER_BLOCKS, insertBlock, pickerOrder } from '@/features/website/lib/blocks';
import { normaliseSettings } from '@/features/website/lib/document';

const TID = '11111111-2222-3333-4444-555555555555';

describe('normaliseSettings', () => {
  it('gives the defaults for missing or malformed documents', () => {
    for (const raw of [undefined, null, 42, 'x', [], true]) {
      const doc = normaliseSettings(raw);
      expect(doc.enabled).toBe(true);
      expect(doc.added).toEqual(DEFAULT_ADDED);
      expect(doc.on).toEqual({});
      expect(doc.theme).toEqual({ palette: 'photo-paper-neutral-1', mode: 'light' });
      expect(doc.v.bookMode).toBe('booking');
      expect(doc.v.services).toEqual([]);
    }
  });

  it('keeps the stored order of added blocks, without duplicates or unknown ids', () => {
    const doc = normaliseSettings({ added: ['faq', 'about', 'faq', 'banner', 7] });
    expect(doc.added).toEqual(['faq', 'about']);
    expect(insertBlock(doc.added, 'prices')).toEqual(['prices', 'faq', 'about']);
  });

  it.each([
    [['about', 'faq'], 'prices', ['about', 'prices', 'faq']],
    [['req', 'crisis'], 'colleagues', ['req', 'colleagues', 'crisis']],
    [['req'], 'crisis', ['req', 'crisis']],
    [[], 'office', ['office']],
    [['about', 'faq'], 'faq', ['about', 'faq']],
  ] as const)('inserts into %j the block %s in page order', (added, id, want) => {
    expect(insertBlock([...added], id)).toEqual(want);
  });

  it('offers fifteen blocks in the picker, not-added first', () => {
    expect(PICKER_BLOCKS).toHaveLength(15);
    expect(PICKER_BLOCKS).not.toContain('groups');
    const order = pickerOrder(['about', 'crisis']);
    expect(order.slice(-2)).toEqual(['about', 'crisis']);
    expect(order[0]).toBe('req');
  });

  it('keeps only boolean switches of known blocks', () => {
    expect(normaliseSettings({ on: { about: false, faq: 'no', zzz: true, req: true } }).on).toEqual({ about: false, req: true });
  });

  it.each([
    ['sky-peach', 'light', 'paper-clay-2', 'light'],
    ['classic', 'dark', 'night-neutral-1', 'dark'],
    ['b-cobalt', 'dark', 'night-blue-1', 'dark'],
    ['unknown-name', 'dark', 'paper-neutral-1', 'light'],
    ['deep-teal-2', 'light', 'deep-teal-2', 'dark'],
    ['photo-pastel-mint-3', 'light', 'photo-pastel-mint-3', 'light'],
    ['Paper-Red-1', 'light', 'paper-neutral-1', 'light'],
  ])('reads palette %s with mode %s as %s', (palette, mode, want, wantMode) => {
    expect(normaliseSettings({ theme: { palette, mode } }).theme).toEqual({ palette: want, mode: wantMode });
  });

  it('reads a theme that is present but malformed as classic, light', () => {
    for (const theme of [null, 'night', { palette: 3 }, { palette: 'x'.repeat(33) }])
      expect(normaliseSettings({ theme }).theme).toEqual({ palette: 'paper-neutral-1', mode: 'light' });
  });

  it('repairs the style of a theme', () => {
    const t = normaliseSettings({ theme: { palette: 'classic', style: { font: 'hand', shape: 'blob' } } }).theme;
    expect(t.style).toEqual({ font: 'hand', shape: 'round' });
  });

  it('trims, cuts and turns numbers into text', () => {
    const v = normaliseSettings({
      v: { tagline: `  ${'a'.repeat(299)}    b`, cta: 12, about: { x: 1 }, services: [{ title: ' Session ', dur: '50 min', price: '4 000,50 ₽', pkgN: 5 }] },
    }).v;
    expect(v.tagline).toBe('a'.repeat(299));
    expect(v.cta).toBe('12');
    expect(v.about).toBe('');
    expect(v.services).toEqual([{ title: 'Session', formats: [], dur: '50', price: '4000,50', pkgN: '5', pkgOff: '', hidden: false }]);
  });

  it('drops invalid list items and keeps at most the limit', () => {
    const v = normaliseSettings({
      v: {
        services: [{ title: '' }, ...Array.from({ length: 25 }, (_, i) => ({ title: `s${i}`, formats: ['online', 'phone', 'online'] }))],
        faq: [{ q: 'Q', a: 'A' }, { a: 'no question' }, { q: 'Off', on: false }],
        socials: [{ t: 'telegram', u: '@me' }, { t: 'myspace', u: 'x' }, { t: 'email', u: ' ' }],
        edu: [{ title: '' }, { scan: `${TID}/x.jpg` }],
      },
    }).v;
    expect(v.services).toHaveLength(20);
    expect(v.services[0]).toMatchObject({ title: 's0', formats: ['online'] });
    expect(v.faq).toEqual([
      { q: 'Q', a: 'A', on: true },
      { q: 'Off', a: '', on: false },
    ]);
    expect(v.socials).toEqual([{ t: 'telegram', u: '@me' }]);
    expect(v.edu).toHaveLength(1);
  });

  it.each([
    [{ tg: 'mychannel' }, ['@mychannel']],
    [{ tg: 'https://t.me/x' }, ['https://t.me/x']],
    [{ tg: 'mychannel', feeds: [] }, []],
    [{ tg: '' }, []],
    [{ feeds: ['a', ' ', 'b', 'c', 'd', 'e', 'f'] }, ['a', 'b', 'c', 'd', 'e']],
  ])('derives feeds from %j', (v, feeds) => {
    expect(normaliseSettings({ v }).v.feeds).toEqual(feeds);
  });

  it('turns an older review string into one text review and checks each kind', () => {
    expect(normaliseSettings({ v: { reviews: ' Thank you! ' } }).v.reviews).toEqual([
      expect.objectContaining({ id: 'r0', kind: 'text', text: 'Thank you!' }),
    ]);
    const reviews = normaliseSettings({
      v: {
        reviews: [
          { kind: 'text', text: '' },
          { kind: 'image', image: 'p.jpg', date: '2025-13' },
          { kind: 'video', text: 'no url' },
          { kind: 'post', url: 'https://x.org/p', date: '2024-02', id: 'keep' },
          { kind: 'odd', text: 'plain' },
        ],
      },
    }).v.reviews;
    expect(reviews.map((r) => [r.id, r.kind, r.date])).toEqual([
      ['r1', 'image', undefined],
      ['keep', 'post', '2024-02'],
      ['r4', 'text', undefined],
    ]);
  });

  it('derives colleague usernames from links to sites on the product host', () => {
    const cs = normaliseSettings({
      v: {
        colleagues: [
          { url: 'https://www.vantor.app/@Anna_K/?ref=1' },
          { url: 'https://vantor.app/ab' },
          { name: 'Boris', url: 'https://elsewhere.org/boris' },
          { url: 'https://vantor.app/admin' },
        ],
      },
    }).v.colleagues;
    expect(cs.map((c) => [c.id, c.username, c.name])).toEqual([
      ['c0', 'anna_k', ''],
      ['c2', '', 'Boris'],
    ]);
  });
});

// Any JSON-like value, with the document's own field names mixed in so generated values reach them.
const KEYS = ['enabled', 'added', 'on', 'v', 'theme', 'palette', 'mode', 'style', 'font', 'shape', 'tagline', 'services', 'title',
  'formats', 'dur', 'price', 'reviews', 'kind', 'text', 'image', 'url', 'feeds', 'tg', 'faq', 'q', 'a', 'colleagues', 'name',
  'edu', 'scan', 'socials', 't', 'u', 'projects', 'date', 'id', 'service', 'methods', 'processSteps', 'about', 'bookMode'];
const anyValue = fc.letrec((tie) => ({
  value: fc.oneof(
    { depthSize: 'small' },
    fc.string({ maxLength: 40 }),
    fc.constantFrom(...KEYS, ...BLOCK_ORDER, 'classic', 'dark', 'photo-night-rose-3', 'text', 'video', 'online', ' '),
    fc.integer(),
    fc.double(),
    fc.boolean(),
    fc.constant(null),
    fc.array(tie('value'), { maxLength: 5 }),
    fc.dictionary(fc.constantFrom(...KEYS), tie('value'), { maxKeys: 6 }),
  ),
})).value;
const bigText = fc.string({ unit: 'grapheme', minLength: 0, maxLength: 6000 });

describe('normaliseSettings properties', () => {
  it('never throws and is idempotent', () => {
    fc.assert(
      fc.property(anyValue, (raw) => {
        const once = normaliseSettings(raw);
        expect(normaliseSettings(JSON.parse(JSON.stringify(once)))).toEqual(once);
      }),
      { numRuns: 400 },
    );
  });

  it('is idempotent for long texts full of spaces near the limits', () => {
    const spaced = fc.string({ unit: fc.constantFrom('a', ' ', '\u00a0', '7'), minLength: 250, maxLength: 320 });
    fc.assert(
      fc.property(spaced, (s) => {
        const once = normaliseSettings({ v: { tagline: s, faq: [{ q: s, a: s }], services: [{ title: s, price: s }] } });
        expect(normaliseSettings(once)).toEqual(once);
      }),
      { numRuns: 200 },
    );
  });

  it('keeps every field within its limit', () => {
    fc.assert(
      fc.property(bigText, fc.array(bigText, { maxLength: 40 }), (s, many) => {
        const items = many.map((x) => ({ title: x, q: x, a: x, text: x, url: x, u: x, t: 'link', kind: 'text', name: x }));
        const v = normaliseSettings({
          v: { tagline: s, about: s, requests: s, services: items, faq: items, reviews: items, socials: items, feeds: many, colleagues: items },
        }).v;
        expect(v.tagline.length).toBeLessThanOrEqual(300);
        expect(v.about.length).toBeLessThanOrEqual(5000);
        expect(v.requests.length).toBeLessThanOrEqual(1000);
        expect(v.services.length).toBeLessThanOrEqual(20);
        expect(v.faq.length).toBeLessThanOrEqual(30);
        expect(v.reviews.length).toBeLessThanOrEqual(30);
        expect(v.socials.length).toBeLessThanOrEqual(12);
        expect(v.feeds.length).toBeLessThanOrEqual(5);
        expect(v.colleagues.length).toBeLessThanOrEqual(12);
        for (const x of v.services) expect(x.title.length).toBeLessThanOrEqual(200);
        for (const x of v.faq) expect([x.q.length <= 300, x.a.length <= 2000]).toEqual([true, true]);
        for (const x of v.reviews) expect(x.text.length).toBeLessThanOrEqual(2000);
        for (const x of v.socials) expect(x.u.length).toBeLessThanOrEqual(300);
        for (const x of v.feeds) expect(x.length).toBeLessThanOrEqual(500);
        for (const x of v.colleagues) expect(x.name.length).toBeLessThanOrEqual(120);
      }),
      { numRuns: 60 },
    );
  });
});
