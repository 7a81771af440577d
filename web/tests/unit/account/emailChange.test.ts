// The e-mail-changed toast is told only for the same user's new address.
import { describe, expect, it } from 'vitest';
import { changedEmail } from '@/features/account';

const a = (userId: string, email: string) => ({ userId, email });

describe('changedEmail', () => {
  it.each([
    ['same user, new address', a('u1', 'old@x.test'), a('u1', 'new@x.test'), 'new@x.test'],
    ['same user, same address', a('u1', 'old@x.test'), a('u1', 'old@x.test'), null],
    ['only the letter case differs', a('u1', 'Old@x.test'), a('u1', 'old@x.test'), null],
    ['another user signed in', a('u1', 'old@x.test'), a('u2', 'new@x.test'), null],
    ['first sign-in', null, a('u1', 'new@x.test'), null],
    ['sign-out', a('u1', 'old@x.test'), null, null],
    ['address not known before', a('u1', ''), a('u1', 'new@x.test'), null],
  ] as const)('%s', (_name, prev, next, expected) => {
    expect(changedEmail(prev, next)).toBe(expected);
  });
});
