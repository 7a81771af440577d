// The creation wizard between screens: links, prefilled answers, the address following the name,
// formats into the first service, language chips, a language change and the "About me" sentence.
import { describe, expect, it } from 'vitest';
import { composeSettings, readAnswers } from '@/features/website/lib/draft';
import {
  aboutSentence,
  addLanguage,
  fromPrefill,
  languageChips,
  leavePlace,
  newAnswers,
  retranslate,
  service,
  splitLinks,
  withName,
} from '@/features/website/lib/wizard';
import { slugify } from '@/features/profile';
import { siteDraft as en } from '@/i18n/locales/en/siteDraft';

const fresh = () => newAnswers('Individual session', 'English', 'USD');

describe('wizard answers', () => {
  it('a new set has one online 50-minute service from the first template and reads back unchanged', () => {
    const a = fresh();
    expect(a.values.services).toEqual([{ title: 'Individual session', formats: ['online'], dur: '50', price: '', pkgN: '', pkgOff: '', hidden: false }]);
    expect(readAnswers(JSON.parse(JSON.stringify(a)))).toEqual(a);
  });

  it('splits the fields at spaces and commas and keeps at most eight links', () => {
    expect(splitLinks(['a.ru b.ru,c.ru', '', ' d.ru , e.ru', 'f.ru g.ru h.ru i.ru'])).toEqual(['a.ru', 'b.ru', 'c.ru', 'd.ru', 'e.ru', 'f.ru', 'g.ru', 'h.ru']);
  });

  it.each([
    ['', [], 'Русский', 1],
    ['English', [], 'English', 1],
    ['  ', [service('Couples')], 'Русский', 1],
  ])('prefilled languages %j → %s', (languages, services, want, count) => {
    const read = { ...fresh(), languagesText: languages, values: { ...fresh().values, services } };
    const out = fromPrefill(read, 'Русский', 'Индивидуальная консультация', slugify);
    expect(out.languagesText).toBe(want);
    expect(out.values.services).toHaveLength(count);
  });

  it('a read name gives the address unless the address was typed by hand', () => {
    const read = { ...fresh(), name: 'Анна Смирнова' };
    expect(fromPrefill(read, 'English', 'S', slugify).username).toBe('anna_smirnova');
    expect(fromPrefill({ ...read, username: 'anna', usernameTouched: true }, 'English', 'S', slugify).username).toBe('anna');
  });

  it('the address follows the name until typed by hand, and the name is cut at 80', () => {
    let a = withName(fresh(), 'Анна Смирнова', slugify);
    expect(a.username).toBe('anna_smirnova');
    a = { ...a, username: 'mine', usernameTouched: true };
    a = withName(a, 'Anna K', slugify);
    expect(a.username).toBe('mine');
    expect(withName(fresh(), 'x'.repeat(90), slugify).name).toHaveLength(80);
  });

  it.each([
    [[], ['online']],
    [['inperson'], ['inperson']],
    [['online', 'inperson'], ['online', 'inperson']],
  ] as const)('leaving the place step with %j puts %j into the first service only', (formats, want) => {
    const a = { ...fresh(), formats: [...formats], values: { ...fresh().values, services: [service('A'), service('B', ['online'])] } };
    const out = leavePlace(a);
    expect(out.values.services[0].formats).toEqual(want);
    expect(out.values.services[1].formats).toEqual(['online']);
  });

  it('only in person limits every service to in-person sessions in the saved document', () => {
    const a = leavePlace({ ...fresh(), formats: ['inperson'], values: { ...fresh().values, services: [service('A'), service('B', ['online', 'inperson'])] } });
    const doc = composeSettings(a, [], { about: (p) => aboutSentence(en, p), defaultFaq: [] });
    expect(doc.v.services.map((x) => x.formats)).toEqual([['inperson'], ['inperson']]);
  });

  it('offers the first eight languages not in the text, whatever their case', () => {
    const names = ['English', 'Русский', 'Español', 'Português', 'Deutsch', 'Français', 'Italiano', 'Nederlands', 'Polski', 'Українська'];
    expect(languageChips('english, DEUTSCH', names)).toEqual(['Русский', 'Español', 'Português', 'Français', 'Italiano', 'Nederlands', 'Polski', 'Українська']);
    expect(addLanguage('', 'English')).toBe('English');
    expect(addLanguage('English, ', 'Deutsch')).toBe('English, Deutsch');
  });

  it('a language change carries over only the old defaults', () => {
    const from = { language: 'English', currency: 'USD', templates: ['Individual session', 'Couples session'] };
    const to = { language: 'Русский', currency: 'RUB', templates: ['Индивидуальная консультация', 'Консультация для пар'] };
    const a = { ...fresh(), values: { ...fresh().values, services: [service('Individual session'), service('My own')] } };
    const out = retranslate(a, from, to);
    expect([out.languagesText, out.values.currency, out.values.services.map((x) => x.title)]).toEqual(['Русский', 'RUB', ['Индивидуальная консультация', 'My own']]);
    const typed = retranslate({ ...a, languagesText: 'English, Deutsch', values: { ...a.values, currency: 'EUR' } }, from, to);
    expect([typed.languagesText, typed.values.currency]).toEqual(['English, Deutsch', 'EUR']);
  });
});

describe('"About me" sentence', () => {
  it.each([
    [['CBT', 'ACT'], 'Lisbon', ['online', 'inperson'], "I'm a therapist, working in: CBT, ACT. I see clients in person in Lisbon and online."],
    [[], '', ['online', 'inperson'], "I'm a therapist. I see clients in person and online."],
    [['CBT'], 'Lisbon', ['inperson'], "I'm a therapist, working in: CBT. I see clients in person in Lisbon."],
    [['CBT'], '', ['inperson'], "I'm a therapist, working in: CBT. I see clients in person."],
    [['CBT'], 'Lisbon', ['online'], "I'm a therapist, working in: CBT. I see clients online."],
    [[], '', [], "I'm a therapist. I see clients online."],
  ] as const)('%j %s %j', (methods, city, formats, want) => {
    expect(aboutSentence(en, { methods: [...methods], city, formats: [...formats] })).toBe(want);
  });
});
