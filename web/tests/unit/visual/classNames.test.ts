import { describe, expect, it } from 'vitest';
import { cn } from '@/lib/classNames';

describe('class-name merge', () => {
  it.each([
    [['p-4 text-sm', 'p-2'], 'text-sm p-2'],
    [['px-4', 'p-2'], 'p-2'],
    [['p-2', 'px-4'], 'p-2 px-4'],
    [['text-sm text-red-500', 'text-lg'], 'text-red-500 text-lg'],
    [['text-red-500', 'text-blue-600'], 'text-blue-600'],
    [['hover:bg-red-500 bg-white', 'hover:bg-blue-500'], 'bg-white hover:bg-blue-500'],
    [['flex', 'hidden'], 'hidden'],
    [['absolute', 'relative'], 'relative'],
    [['vt-card vt-card', 'vt-row'], 'vt-card vt-row'],
    [['mt-2', '-mt-4'], '-mt-4'],
    [['my-2', 'mt-4'], 'my-2 mt-4'],
  ])('%j gives %s', (input, expected) => {
    expect(cn(...input)).toBe(expected);
  });

  it('skips falsy values and reads arrays and objects', () => {
    expect(cn('a', false, null, undefined, '', ['b', ['c']], { d: true, e: false }, 0)).toBe('a b c d');
  });
});
