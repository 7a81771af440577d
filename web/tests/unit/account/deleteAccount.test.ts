// Deleting the account: refusals keep everything and say why; success forgets the user here and
// signs out without asking, in that order.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deleteAccountAndLeave, type DeleteAccountCode } from '@/features/account';
import { CLIENTS_SNAPSHOT_KEY, PROFILE_SNAPSHOT_KEY } from '@/features/account/lib/snapshots';

const texts = { signInFirst: 'Sign in to continue.', unavailable: 'Account deletion is not available yet.', profileRequired: 'Finish your profile first.', failed: 'Could not delete account.' };

const MINE = ['vantor:client-order:u1', 'vantor:onboarding-started', 'vantor:onboarding-draft:u1', 'vantor:onboarding-active:u1', 'vantor:onboarding-completed:u1', PROFILE_SNAPSHOT_KEY, CLIENTS_SNAPSHOT_KEY];
const OTHERS = ['vantor:client-order:u2', 'vantor:onboarding-completed:u2', 'vantor.commandPalette.recent'];

function deps(answer: DeleteAccountCode | null, userId: string | null = 'u1') {
  const order: string[] = [];
  return {
    order,
    d: {
      userId,
      callDelete: vi.fn(async () => {
        order.push('delete');
        return answer;
      }),
      clearState: vi.fn(() => void order.push('clear')),
      signOutLocal: vi.fn(async () => {
        order.push(`signOut keys=${MINE.filter((k) => localStorage.getItem(k) !== null).length}`);
      }),
      texts,
    },
  };
}

beforeEach(() => {
  localStorage.clear();
  for (const k of [...MINE, ...OTHERS]) localStorage.setItem(k, '1');
});

describe('delete account', () => {
  it.each([
    ['account_delete_unavailable', texts.unavailable],
    ['therapist_profile_required', texts.profileRequired],
    ['account_delete_failed', texts.failed],
  ] as const)('a refusal %s keeps everything and says %s', async (code, message) => {
    const { d, order } = deps(code);
    expect(await deleteAccountAndLeave(d)).toEqual({ ok: false, message, code });
    expect(order).toEqual(['delete']);
    for (const k of [...MINE, ...OTHERS]) expect(localStorage.getItem(k)).toBe('1');
  });

  it('success forgets this user only, empties the page, then signs out without asking', async () => {
    const { d, order } = deps(null);
    expect(await deleteAccountAndLeave(d)).toEqual({ ok: true, message: '' });
    // The sign-out runs last, once nothing of the user is left.
    expect(order).toEqual(['delete', 'clear', 'signOut keys=0']);
    for (const k of MINE) expect(localStorage.getItem(k)).toBeNull();
    for (const k of OTHERS) expect(localStorage.getItem(k)).toBe('1');
  });

  it('without a user nothing is called', async () => {
    const { d, order } = deps(null, null);
    expect(await deleteAccountAndLeave(d)).toEqual({ ok: false, message: texts.signInFirst });
    expect(order).toEqual([]);
  });
});
