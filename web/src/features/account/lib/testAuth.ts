// Test-auth mode of the desktop program: the main shell without any account, kept across reloads
// until a sign-out.
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';

export const TEST_AUTH_KEY = 'vantor:test-auth';

/** Whether the mode is on; only the desktop program has it. */
export const testAuthOn = (desktop: boolean) => desktop && readLocal(TEST_AUTH_KEY) === '1';

export function enterTestAuth(): void {
  writeLocal(TEST_AUTH_KEY, '1');
}

export function leaveTestAuth(): void {
  removeLocal(TEST_AUTH_KEY);
}
