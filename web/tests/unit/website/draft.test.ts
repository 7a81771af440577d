import { describe, expect, it, vi } from 'vitest';
import { composeSettings, draftAddress, draftProfile, isDraftToken, openDraft, readAnswers } from '@/features/website/lib/draft';

const TOKEN = 'abcdefghij_KLMNOPQRS-tu';

describe('draft tokens', () => {
  it.each([
    [TOKEN, true],
    ['a'.repeat(22), true],
    ['a'.repeat(64), true],
    ['a'.repeat(21), false],
    ['a'.repeat(65), false],
    [`${'a'.repeat(21)}.`, false],
    [`${'a'.repeat(21)} `, false],
    ['', false],
  ])('%s is a token: %s', (token, ok) => {
    expect(isDraftToken(token)).toBe(ok);
  });

  it.each(['a'.repeat(21), `${'b'.repeat(25)}.x`, '../../etc'])('opens %s as gone without a request', async (token) => {
    const load = vi.fn();
    expect(await openDraft(token, load)).toEqual({ screen: 'gone' });
    expect(load).not.toHaveBeenCalled();
  });

  it('opens valid answers and treats anything else as gone', async () => {
    const ok = await openDraft(TOKEN, async () => ({ state: 'ok', answers: { version: 1, name: 'Anna' }, photoUrl: 'https://x.org/p.jpg' }));
    expect(ok).toMatchObject({ screen: 'steps', answers: { name: 'Anna' }, photoUrl: 'https://x.org/p.jpg' });
    expect(await openDraft(TOKEN, async () => ({ state: 'ok', answers: { version: 2, name: 'Anna' } }))).toEqual({ screen: 'gone' });
    expect(await openDraft(TOKEN, async () => ({ state: 'not_found' }))).toEqual({ screen: 'gone' });
  });

  it('builds the draft address with the encoded token', () => {
    expect(draftAddress('https://vantor.app/', TOKEN)).toBe(`https://vantor.app/i/${TOKEN}`);
  });
});

const texts = {
  about: ({ methods, city, formats }: { methods: string[]; city: string; formats: string[] }) =>
    `Methods: ${methods.join(', ')}; ${city || '-'}; ${formats.join('+')}`,
  defaultFaq: [{ q: 'How long is a session?', a: '{duration}', on: false }],
};
const answers = (over: Record<string, unknown> = {}, values: Record<string, unknown> = {}) => {
  const a = readAnswers({ version: 1, name: ' Anna ', username: 'Anna_K', languagesText: 'English, Русский , ,' + 'x'.repeat(50), ...over, values });
  if (!a) throw new Error('answers');
  return a;
};

describe('composeSettings', () => {
  it('builds the smallest site from empty answers', () => {
    const doc = composeSettings(answers(), [], texts);
    expect(doc.added).toEqual(['about', 'approach', 'process', 'faq', 'crisis']);
    expect(doc.v.about).toBe('Methods: ; -; online');
    expect(doc.v.faq).toEqual([{ q: 'How long is a session?', a: '{duration}', on: true }]);
    expect(doc.theme).toEqual({ palette: 'photo-paper-neutral-1', mode: 'light' });
    expect([doc.enabled, doc.on, doc.v.bookMode, doc.v.address]).toEqual([true, {}, 'booking', '']);
  });

  it('limits every service to in-person when only that is chosen and builds the office address', () => {
    const doc = composeSettings(
      answers({ formats: ['inperson'], city: 'Lisbon', address: 'Rua Augusta 1' }, {
        services: [{ title: 'Session', formats: ['online'], price: '60' }, { title: 'Couples', formats: ['online', 'inperson'] }],
        about: 'Mine',
      }),
      ['CBT'],
      texts,
    );
    expect(doc.v.services.map((s) => s.formats)).toEqual([['inperson'], ['inperson']]);
    expect(doc.v.address).toBe('Rua Augusta 1, Lisbon');
    expect(doc.v.about).toBe('Mine');
    expect(doc.added).toEqual(['about', 'prices', 'approach', 'process', 'faq', 'office', 'crisis']);
  });

  it.each([
    [{ formats: ['inperson'], city: 'Lisbon', address: 'Rua Augusta 1, lisbon' }, 'Rua Augusta 1, lisbon'],
    [{ formats: ['online'], city: 'Lisbon', address: 'Rua Augusta 1' }, ''],
    [{ formats: ['inperson', 'online'], city: '', address: 'Rua Augusta 1' }, 'Rua Augusta 1'],
  ])('office address of %j is %j', (over, want) => {
    expect(composeSettings(answers(over), [], texts).v.address).toBe(want);
  });

  it.each([
    [[{ t: 'telegram', u: '@anna' }], 'booking', '', 'tg'],
    [[{ t: 'telegram', u: '@anna' }, { t: 'email', u: 'a@x.org' }], 'booking', '', 'booking'],
    [[{ t: 'whatsapp', u: '+351' }], 'booking', '', 'wa'],
    [[{ t: 'whatsapp', u: '+351' }], 'link', 'cal.example.org/anna', 'link'],
    [[{ t: 'telegram', u: '@anna' }], 'link', 'http://cal.example.org', 'tg'],
    [[], 'tg', '', 'booking'],
  ])('socials %j with mode %s and URL %j give mode %s', (socials, bookMode, bookUrl, want) => {
    const doc = composeSettings(answers({}, { socials, bookMode, bookUrl }), [], texts);
    expect(doc.v.bookMode).toBe(want);
    expect(doc.v.bookUrl).toBe(want === 'link' ? 'https://cal.example.org/anna' : '');
  });

  it.each([
    [{ requests: 'anxiety' }, 'req'],
    [{ clients: ['adults'] }, 'req'],
    [{ notwith: 'addictions' }, 'req'],
    [{ services: [{ title: 'S' }], priceOnRequest: true }, 'prices'],
    [{ supervision: 'group' }, 'edu'],
    [{ therapyFrom: '2015' }, 'edu'],
    [{ projects: [{ title: 'Book' }] }, 'projects'],
    [{ personalPhotos: ['p.jpg'] }, 'personal'],
    [{ feeds: ['  @channel_x  ', ' '] }, 'blog'],
  ])('values %j add the block %s', (values, block) => {
    expect(composeSettings(answers({}, values), [], texts).added).toContain(block);
  });

  it.each([
    [{ services: [{ title: 'S', hidden: true, price: '10' }] }, 'prices'],
    [{ services: [{ title: 'S' }] }, 'prices'],
    [{ priceOnRequest: true }, 'prices'],
  ])('values %j do not add %s', (values, block) => {
    expect(composeSettings(answers({}, values), [], texts).added).not.toContain(block);
  });

  it('sends the profile with lower-case username, split languages and the e-mail contact', () => {
    const a = answers({ yearsBucket: 2, methodSlugs: ['cbt'] }, { socials: [{ t: 'email', u: 'a@x.org' }] });
    expect(draftProfile(a, 'PT')).toEqual({
      displayName: 'Anna',
      username: 'anna_k',
      methodSlugs: ['cbt'],
      yearsBucket: 2,
      city: '',
      countryCode: 'PT',
      languages: ['English', 'Русский', 'x'.repeat(40)],
      contactEmail: 'a@x.org',
    });
    expect(draftProfile(answers({ username: '  ' }), null)).toMatchObject({ username: null, contactEmail: null });
  });

  it('reads only version 1 answers and repairs their fields', () => {
    expect(readAnswers({ version: '1' })).toBeNull();
    expect(readAnswers(null)).toBeNull();
    const a = readAnswers({ version: 1, yearsBucket: 7, formats: ['inperson', 'phone', 'inperson'], methodSlugs: Array.from({ length: 20 }, (_, i) => `m${i}`) });
    expect([a?.yearsBucket, a?.formats, a?.methodSlugs.length]).toEqual([null, ['inperson'], 12]);
  });
});
