// @vitest-environment node
// Settings rules: sections per flag and platform, the e-mail change, approaches and payout details.
import { describe, expect, it } from 'vitest';
import { checkNewEmail, checkPayout, sectionOff, sectionToOpen, toggleApproach, visibleSections, type PayoutMethod, type SectionContext } from '@/features/settings';

const base: SectionContext = { siteAvailable: false, telegram: false, referral: false, scheduleFlag: true, scheduleEnabled: true, siteEnabled: true, desktop: false };

describe('settings sections', () => {
  it.each([
    ['browser, no flags', {}, ['account', 'schedule', 'integrations', 'archivedClients', 'preferences', 'dataPrivacy', 'helpCenter']],
    [
      'program with every flag and the site',
      { desktop: true, telegram: true, referral: true, siteAvailable: true },
      ['account', 'schedule', 'site', 'integrations', 'telegram', 'archivedClients', 'preferences', 'permissions', 'referral', 'dataPrivacy', 'helpCenter'],
    ],
  ])('%s', (_, over, want) => {
    expect(visibleSections({ ...base, ...over })).toEqual(want);
  });

  it.each([
    ['permissions', false, 'account'],
    ['permissions', true, 'permissions'],
    ['telegram', true, 'account'],
    ['preferences', false, 'preferences'],
    [null, true, 'account'],
    ['nonsense', true, 'account'],
  ])('a request for %s (program: %s) opens %s', (requested, desktop, want) => {
    expect(sectionToOpen(requested, { ...base, desktop })).toBe(want);
  });

  it.each([
    ['schedule', { scheduleFlag: true, scheduleEnabled: false }, true],
    ['schedule', { scheduleFlag: false, scheduleEnabled: false }, false],
    ['schedule', { scheduleFlag: true, scheduleEnabled: true }, false],
    ['site', { siteEnabled: false }, true],
    ['account', { siteEnabled: false, scheduleEnabled: false }, false],
  ] as const)('badge of %s with %j: %s', (section, over, want) => {
    expect(sectionOff(section, { ...base, ...over })).toBe(want);
  });
});

describe('e-mail change', () => {
  it.each([
    ['anna@example.com', 'new@example.org', null],
    ['anna@example.com', '  new@example.org  ', null],
    ['anna@example.com', 'ANNA@Example.com', 'same_email'],
    ['anna@example.com', ' anna@example.com', 'same_email'],
    ['anna@example.com', 'new@example', 'invalid_email'],
    ['anna@example.com', 'new@@example.org', 'invalid_email'],
    ['anna@example.com', 'new name@example.org', 'invalid_email'],
    ['anna@example.com', '', 'invalid_email'],
  ])('%s -> %j: %s', (current, next, want) => {
    expect(checkNewEmail(current, next)).toBe(want);
  });
});

describe('approaches', () => {
  it.each([
    [['cbt'], 'cbt', ['cbt']],
    [['cbt', 'gestalt'], 'cbt', ['gestalt']],
    [['cbt'], 'gestalt', ['cbt', 'gestalt']],
  ])('%j toggling %s gives %j', (selected, id, want) => {
    expect(toggleApproach(selected, id)).toEqual(want);
  });
});

describe('payout details', () => {
  const tron = `T${'A'.repeat(33)}`;
  const evm = `0x${'a1'.repeat(20)}`;
  it.each<[PayoutMethod, string, string, ReturnType<typeof checkPayout>]>([
    ['wise', ' me@wise.test ', '', { ok: true, value: 'me@wise.test', extra: null }],
    ['paypal', 'me@paypal', '', { ok: false, field: 'value' }],
    ['sepa', 'de89 3704 0044 0532 0130 00', 'Anna Berg', { ok: true, value: 'DE89370400440532013000', extra: 'Anna Berg' }],
    ['sepa', 'DE89370400440532013000', 'A', { ok: false, field: 'extra' }],
    ['sepa', 'DE893704004405', 'Anna', { ok: false, field: 'value' }],
    ['sepa', 'DE8937040044053', 'Anna', { ok: true, value: 'DE8937040044053', extra: 'Anna' }],
    ['sepa', '1289370400440532013000', 'Anna', { ok: false, field: 'value' }],
    ['pix', 'abcde', '', { ok: true, value: 'abcde', extra: null }],
    ['pix', 'abcd', '', { ok: false, field: 'value' }],
    ['sbp', '+7 (912) 345-67-89', 'Bank', { ok: true, value: '79123456789', extra: 'Bank' }],
    ['sbp', '912-345-678', 'Bank', { ok: false, field: 'value' }],
    ['sbp', '79123456789', 'B', { ok: false, field: 'extra' }],
    ['card', '4111 1111 1111 1111', '', { ok: true, value: '4111111111111111', extra: null }],
    ['card', '4111 1111 1111 111', '', { ok: false, field: 'value' }],
    ['card', '4'.repeat(20), '', { ok: false, field: 'value' }],
    ['usdt', tron, '', { ok: true, value: tron, extra: 'TRC-20' }],
    ['usdt', `T${'0'.repeat(33)}`, 'TRC-20', { ok: false, field: 'value' }],
    ['usdt', evm, 'ERC-20', { ok: true, value: evm, extra: 'ERC-20' }],
    ['usdt', evm, 'TRC-20', { ok: false, field: 'value' }],
    ['usdt', tron, 'BEP-20', { ok: false, field: 'value' }],
  ])('%s %j / %j', (method, value, extra, want) => {
    const got = checkPayout(method, value, extra);
    expect(got).toEqual(want);
    // A problem never carries the value it was about.
    if (!got.ok) expect(JSON.stringify(got)).not.toContain(value.trim().slice(0, 6));
  });
});
