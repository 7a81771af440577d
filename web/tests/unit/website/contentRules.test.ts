import { describe, expect, it } from 'vitest';
import { classifySource } from '@/features/website/lib/blog';
import { educationHours, effectiveBookMode, needsFilling, nextServiceTitle, packageTotal } from '@/features/website/lib/content';
import { normaliseContent } from '@/features/website/lib/document';
import { showPlaceholders, storePlaceholders } from '@/features/website/lib/faq';
import { checkLink, colleagueUsername, isWebUrl, safeHref } from '@/features/website/lib/links';
import { automaticSteps } from '@/features/website/lib/process';

describe('checkLink', () => {
  it.each([
    ['calendly.com/anna', 'https://calendly.com/anna'],
    ['  https://book.example.org/x?y=1  ', 'https://book.example.org/x?y=1'],
    ['example.com:8080/book', 'https://example.com:8080/book'],
    ['HTTPS://Example.org', 'HTTPS://Example.org'],
    ['http://example.org', null],
    ['https://user:pass@example.org', null],
    ['https://user@example.org', null],
    ['user:pass@example.org', null],
    ['https://localhost/book', null],
    ['localhost:3000', null],
    ['ftp://example.org', null],
    ['javascript:alert(1)', null],
    ['exa mple.org', null],
    ['example.org/\u0007', null],
    ['example.org/a\u00a0b', null],
    ['', null],
    [`example.org/${'a'.repeat(489)}`, null],
  ])('%j → %j', (input, want) => {
    expect(checkLink(input)).toBe(want);
  });

  it('accepts a link of exactly 500 characters', () => {
    const link = `https://example.org/${'a'.repeat(480)}`;
    expect(link).toHaveLength(500);
    expect(checkLink(link)).toBe(link);
  });
});

describe('outside addresses', () => {
  it.each([
    ['https://example.org/review', true],
    ['http://example.org', true],
    ['javascript:alert(1)', false],
    ['data:text/html,<b>x</b>', false],
    ['vantor://settings', false],
    ['example.org', false],
    ['', false],
  ])('%s may be linked: %s', (url, want) => {
    expect(isWebUrl(url)).toBe(want);
    expect(safeHref(url)).toBe(want ? url : null);
  });

  it.each([
    ['https://vantor.app/anna', 'anna'],
    ['vantor.app/@Anna_K#top', 'anna_k'],
    ['https://www.vantor.app/anna/?utm=x', 'anna'],
    ['https://vantor.app/an', null],
    ['https://vantor.app/anna/blog', null],
    ['https://evil-vantor.app/anna', null],
    ['https://vantor.app.evil.org/anna', null],
    ['https://vantor.app/_anna', null],
  ])('colleague link %s → %s', (link, want) => {
    expect(colleagueUsername(link)).toBe(want);
  });
});

describe('FAQ placeholders', () => {
  const en = { duration: '50 minutes', cancel: '24 hours' };
  const ru = { duration: '50 минут', cancel: '24 часа' };

  it('shows placeholders as the display values and turns them back', () => {
    const stored = 'A session lasts {duration}; cancel {cancel} ahead. {duration}!';
    const shown = showPlaceholders(stored, en);
    expect(shown).toBe('A session lasts 50 minutes; cancel 24 hours ahead. 50 minutes!');
    expect(storePlaceholders(shown, en)).toBe(stored);
  });

  it.each([
    ['Over video, 50 minutes.', en, 'Over video, {duration}.'],
    ['Over video, 50\u00a0minutes.', en, 'Over video, {duration}.'],
    ['50 \u202f minutes and 24\thours', en, '{duration} and {cancel}'],
    ['150 minutes', en, '150 minutes'],
    ['50 minutesX', en, '50 minutesX'],
    ['50 Minutes', en, '50 Minutes'],
    ['Сессия длится 50\u00a0минут.', ru, 'Сессия длится {duration}.'],
    ['Отмена за 24 часа, не за 24 часах', ru, 'Отмена за {cancel}, не за 24 часах'],
    ['за 50 минутами', ru, 'за 50 минутами'],
    ['Ж50 минут', ru, 'Ж50 минут'],
  ])('stores %j', (answer, values, want) => {
    expect(storePlaceholders(answer, values)).toBe(want);
  });
});

describe('classifySource', () => {
  it.each([
    ['@mindful_notes', 'telegram'],
    ['@abc', 'invalid'],
    ['@1abc', 'invalid'],
    [`@a${'b'.repeat(31)}`, 'telegram'],
    [`@a${'b'.repeat(32)}`, 'invalid'],
    ['https://t.me/mindful_notes', 'telegram'],
    ['t.me/s/mindful_notes', 'telegram'],
    ['https://t.me/joinchat/AAAA', 'unsupported'],
    ['https://t.me/+AbCdEf', 'unsupported'],
    ['https://telegram.me/mindful', 'unsupported'],
    ['https://www.youtube.com/@therapist', 'youtube'],
    ['https://youtu.be/xyz', 'unsupported'],
    ['https://instagram.com/me', 'unsupported'],
    ['https://x.com/me', 'unsupported'],
    ['https://music.yandex.ru/album/1', 'unsupported'],
    ['https://dzen.ru/me', 'unsupported'],
    ['https://blog.example.org/feed.xml', 'feed'],
    ['medium.com/@me', 'feed'],
    ['ftp://example.org', 'invalid'],
    ['my blog', 'invalid'],
    ['https://localhost/feed', 'invalid'],
    ['   ', 'empty'],
  ])('%s is %s', (input, want) => {
    expect(classifySource(input)).toBe(want);
  });
});

describe('automaticSteps', () => {
  const base = { mode: 'booking' as const, onlineBooking: false, replyHours: null, cancelHours: 0, rescheduleHours: 0 };
  it.each([
    [{ mode: 'tg' }, ['stepWrite', 'stepMeet', 'stepRegular'], { channel: 'Telegram', replyHours: null }],
    [{ mode: 'wa', replyHours: 3 }, ['stepWrite', 'stepMeet', 'stepRegular'], { channel: 'WhatsApp', replyHours: 3 }],
    [{ onlineBooking: true, replyHours: 24 }, ['stepBook', 'stepMeet', 'stepRegular'], { replyHours: 24 }],
    [{}, ['stepContact', 'stepMeet', 'stepRegular'], {}],
    [{ mode: 'link', onlineBooking: true }, ['stepContact', 'stepMeet', 'stepRegular'], {}],
    [{ cancelHours: 24, rescheduleHours: 24 }, ['stepContact', 'stepMeet', 'stepRegular', 'stepCancel'], {}],
    [{ cancelHours: 24, rescheduleHours: 0 }, ['stepContact', 'stepMeet', 'stepRegular', 'stepCancelMoveAnytime'], {}],
    [{ cancelHours: 48, rescheduleHours: 12 }, ['stepContact', 'stepMeet', 'stepRegular', 'stepCancelSplit'], {}],
    [{ cancelHours: 0, rescheduleHours: 12 }, ['stepContact', 'stepMeet', 'stepRegular'], {}],
  ] as const)('%j gives %j', (over, keys, first) => {
    const steps = automaticSteps({ ...base, ...over });
    expect(steps.map((s) => s.key)).toEqual(keys);
    expect(steps[0]).toMatchObject(first);
  });

  it('carries both notices into the split step', () => {
    expect(automaticSteps({ ...base, cancelHours: 48, rescheduleHours: 12 })[3]).toEqual({
      key: 'stepCancelSplit', cancelHours: 48, rescheduleHours: 12,
    });
  });
});

describe('content rules', () => {
  it.each([
    [{ bookMode: 'link', bookUrl: 'cal.example.org/me' }, 'link'],
    [{ bookMode: 'link', bookUrl: 'http://cal.example.org' }, 'booking'],
    [{ bookMode: 'tg', socials: [{ t: 'telegram', u: '@me' }] }, 'tg'],
    [{ bookMode: 'tg', socials: [{ t: 'whatsapp', u: '+100' }] }, 'booking'],
    [{ bookMode: 'wa', socials: [{ t: 'whatsapp', u: '+100' }] }, 'wa'],
    [{ bookMode: 'booking', socials: [{ t: 'telegram', u: '@me' }] }, 'booking'],
  ])('effective booking mode of %j is %s', (v, want) => {
    expect(effectiveBookMode(normaliseContent(v))).toBe(want);
  });

  it.each([
    [{ price: '3000', pkgN: '5', pkgOff: '10' }, 13500],
    [{ price: '1999,5', pkgN: '3', pkgOff: '' }, 5999],
    [{ price: '1000', pkgN: '4', pkgOff: '150' }, 0],
    [{ price: '', pkgN: '4', pkgOff: '10' }, null],
    [{ price: '1000', pkgN: '', pkgOff: '10' }, null],
    [{ price: '1.000,5', pkgN: '2', pkgOff: '0' }, null],
  ])('package total of %j is %s', (s, want) => {
    expect(packageTotal(s)).toBe(want);
  });

  it('takes the first unused service template, else the fallback', () => {
    const used = normaliseContent({ services: [{ title: 'Individual session' }] }).services;
    expect(nextServiceTitle(['Individual session', 'Couples session'], used, 'New service')).toBe('Couples session');
    expect(nextServiceTitle(['Individual session'], used, 'New service')).toBe('New service');
  });

  it('finds blocks that lack their essentials and totals visible titled hours', () => {
    const v = normaliseContent({
      services: [{ title: 'S', price: '100', hidden: true }, { title: 'T' }],
      edu: [{ title: 'MA', hours: '120' }, { title: 'Course', hours: '40', hidden: true }, { scan: 'x.jpg', hours: '99' }],
    });
    expect(['about', 'req', 'prices', 'edu', 'faq'].map((b) => needsFilling(v, b as 'about'))).toEqual([true, true, true, false, false]);
    expect(needsFilling({ ...v, priceOnRequest: true }, 'prices')).toBe(false);
    expect(educationHours(v)).toBe(120);
  });
});
