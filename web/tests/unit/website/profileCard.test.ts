import { describe, expect, it } from 'vitest';
import { normaliseSettings } from '@/features/website/lib/document';
import { avatarUrlUsable, dueForRefresh } from '@/features/website/lib/signedUrls';
import { socialChips, suggestedSocials } from '@/features/website/lib/socials';
import { currentTip } from '@/features/website/lib/tips';

describe('suggested socials', () => {
  it.each([
    ['RU', 'ru', ['telegram', 'whatsapp', 'instagram', 'youtube', 'vk', 'b17', 'email', 'link']],
    ['UA', 'uk', ['telegram', 'viber', 'instagram', 'facebook', 'youtube', 'email', 'link']],
    ['KZ', 'ru', ['telegram', 'whatsapp', 'instagram', 'vk', 'youtube', 'email', 'b17', 'link']],
    ['us', 'en', ['psychologytoday', 'instagram', 'linkedin', 'facebook', 'tiktok', 'youtube', 'email', 'link']],
    ['DE', 'ru', ['doctolib', 'instagram', 'linkedin', 'whatsapp', 'youtube', 'email', 'telegram', 'b17', 'link']],
    ['BR', 'pt', ['whatsapp', 'instagram', 'doctoralia', 'tiktok', 'youtube', 'facebook', 'linkedin', 'email', 'link']],
    ['JP', 'uk', ['whatsapp', 'telegram', 'instagram', 'facebook', 'linkedin', 'youtube', 'email', 'link']],
    [null, 'en', ['whatsapp', 'telegram', 'instagram', 'facebook', 'linkedin', 'youtube', 'email', 'link']],
  ])('%s with %s', (country, lang, want) => {
    expect(suggestedSocials(country, lang)).toEqual(want);
  });

  it('offers types not added yet, and "link" again', () => {
    expect(socialChips(['telegram', 'email', 'link'], [{ t: 'telegram' }, { t: 'link' }])).toEqual(['email', 'link']);
  });
});

describe('tips', () => {
  it.each([
    [{}, [], 'about'],
    [{ added: ['about', 'prices'] }, ['edu'], 'faq'],
    [{ added: ['about', 'prices', 'edu', 'faq'] }, [], 'projects'],
    [{ added: ['about', 'prices', 'edu', 'faq'], v: { socials: [{ t: 'telegram', u: '@me' }] } }, [], 'blog'],
    [{ added: ['about', 'prices', 'edu', 'faq'], v: { services: [{ title: 'S', formats: ['inperson'] }] } }, [], 'office'],
    [{ added: ['about', 'prices', 'edu', 'faq'], v: { services: [{ title: 'S', formats: ['inperson'], hidden: true }] } }, [], 'projects'],
    [{ added: ['about', 'prices', 'edu', 'faq', 'projects', 'reviews', 'colleagues'] }, [], null],
  ])('%j with %j dismissed shows %s', (doc, dismissed, want) => {
    expect(currentTip(normaliseSettings(doc), new Set(dismissed))).toBe(want);
  });
});

describe('signed addresses', () => {
  const MIN = 60_000;
  it('signs site photos again after 45 minutes', () => {
    const now = 100 * MIN;
    expect(dueForRefresh(new Map([['a', now - 45 * MIN], ['b', now - 45 * MIN - 1], ['c', now]]), now)).toEqual(['b']);
  });

  it('reuses the therapist photo address while more than 15 minutes remain', () => {
    expect(avatarUrlUsable(0, 44 * MIN)).toBe(true);
    expect(avatarUrlUsable(0, 45 * MIN)).toBe(false);
  });
});
