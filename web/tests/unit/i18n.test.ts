import { describe, expect, it } from 'vitest';
import {
  formatPlural,
  formatSignedDelta,
  formatTemplate,
  getStrings,
  LOCALES,
  localeFromLanguages,
  normalizeLocale,
} from '@/i18n';
import { bindShortWords } from '@/i18n/typography';
import { ruGenitive, ruInstrumental, ukGenitive, ukInstrumental } from '@/i18n/declension';

const NBSP = '\u00A0';

describe('locale choice', () => {
  it.each([
    ['pt-PT', 'pt'],
    ['zh-CN', 'en'],
    ['UK-ua', 'uk'],
    ['de-AT', 'de'],
    ['', 'en'],
  ])('normalizes %s to %s', (tag, code) => expect(normalizeLocale(tag)).toBe(code));

  it('takes the first browser language, English for none', () => {
    expect(localeFromLanguages(['de-AT', 'ru'])).toBe('de');
    expect(localeFromLanguages([])).toBe('en');
  });
});

describe('formatting', () => {
  it('interpolates known placeholders and keeps unknown ones', () => {
    expect(formatTemplate('{a} and {b}', { a: 1 })).toBe('1 and {b}');
  });

  it('picks Russian plural forms', () => {
    const forms = { one: '{count} день', few: '{count} дня', many: '{count} дней', other: '{count} дня' };
    expect([1, 2, 5, 21].map((n) => formatPlural('ru', n, forms))).toEqual(['1 день', '2 дня', '5 дней', '21 день']);
    expect(formatPlural('ru', 5, { other: '{count} x' })).toBe('5 x');
  });

  it('signs deltas with a real minus and one fraction digit', () => {
    expect(formatSignedDelta('en', 1.26)).toBe('+1.3');
    expect(formatSignedDelta('en', -2)).toBe('\u22122');
    expect(formatSignedDelta('en', 0.01)).toBe('0');
    expect(formatSignedDelta('de', 1.5)).toBe('+1,5');
  });
});

describe('typography', () => {
  it('binds short words to the next word', () => {
    expect(bindShortWords('I am in a room')).toBe(`I${NBSP}am${NBSP}in${NBSP}a${NBSP}room`);
    expect(bindShortWords('word at end')).toBe(`word at${NBSP}end`);
    expect(bindShortWords('(на дом) «и так»')).toBe(`(на${NBSP}дом) «и${NBSP}так»`);
    expect(bindShortWords('ends with a ')).toBe('ends with a ');
  });

  it('applies to built dictionaries and to function results', () => {
    const ru = getStrings('ru');
    expect(ru.errors.authNoSession).toContain(`не${NBSP}завершён`);
    expect(getStrings('en').updater.readyToast('1.2.3')).toBe(`Vantor v1.2.3 is${NBSP}ready to${NBSP}install.`);
  });
});

describe('name declension', () => {
  it.each([
    [ruGenitive, 'Марина', 'Марины'],
    [ruGenitive, 'Ольга', 'Ольги'],
    [ruGenitive, 'Мария', 'Марии'],
    [ruGenitive, 'Игорь', 'Игоря'],
    [ruGenitive, 'Иван Петров', 'Ивана Петров'],
    [ruInstrumental, 'Марина', 'Мариной'],
    [ruInstrumental, 'Саша', 'Сашей'],
    [ruInstrumental, 'Василий', 'Василием'],
    [ruInstrumental, 'Иван', 'Иваном'],
    [ukGenitive, 'Олена', 'Олени'],
    [ukGenitive, 'Андрій', 'Андрія'],
    [ukInstrumental, 'Олена', 'Оленою'],
    [ukInstrumental, 'Ігор', 'Ігорем'],
    [ukInstrumental, 'Марія', 'Марією'],
    [ruGenitive, 'Anna', 'Anna'],
  ])('%#: %s', (fn, name, expected) => expect(fn(name)).toBe(expected));

  it('declines inside the assistant lines', () => {
    expect(getStrings('ru').vaxo.waitTour.recapReady('Марина')).toContain('Марины');
    expect(getStrings('uk').vaxo.waitTour.nextSession('Олена')).toContain('Оленою');
    expect(getStrings('en').vaxo.waitTour.nextSession('Марина')).toContain('Марина');
  });
});

describe('one name per screen', () => {
  // The page's own title and the sidebar must not call the same screen two different things.
  it.each(LOCALES)('%s: the insights title is the sidebar name', (locale) => {
    const s = getStrings(locale);
    expect(s.insights.title).toBe(s.main.nav.insights);
    expect(s.insights.titleFor('1–30')).toContain(s.main.nav.insights);
  });
});
