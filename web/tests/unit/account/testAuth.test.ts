// Test-auth mode lives in one key and only the desktop program honours it.
import { beforeEach, describe, expect, it } from 'vitest';
import { TEST_AUTH_KEY, enterTestAuth, leaveTestAuth, testAuthOn } from '@/features/account';

beforeEach(() => localStorage.clear());

describe('test-auth mode', () => {
  it.each([
    [true, '1', true],
    [false, '1', false],
    [true, 'true', false],
    [true, null, false],
  ])('desktop %s with %s -> %s', (desktop, stored, on) => {
    if (stored !== null) localStorage.setItem(TEST_AUTH_KEY, stored);
    expect(testAuthOn(desktop)).toBe(on);
  });

  it('entering stores "1" and leaving removes it', () => {
    enterTestAuth();
    expect(localStorage.getItem('vantor:test-auth')).toBe('1');
    expect(testAuthOn(true)).toBe(true);
    leaveTestAuth();
    expect(localStorage.getItem('vantor:test-auth')).toBeNull();
    expect(testAuthOn(true)).toBe(false);
  });
});
