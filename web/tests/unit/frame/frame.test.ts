import { describe, expect, it } from 'vitest';
import { NavIntents, createIntents, intentAddress, type NavIntent } from '@/features/frame';
import { clampSidebarWidth, releaseWidth, sidebarMax, storedWidth } from '@/features/frame';

describe('navigation intents', () => {
  it.each<[NavIntent, string]>([
    [{ kind: 'nav', section: 'schedule' }, '/?nav=schedule'],
    [{ kind: 'settings', section: 'privacy' }, '/?settings=1&section=privacy'],
    [{ kind: 'addClient', name: 'Anna & Co' }, '/?addClient=Anna%20%26%20Co'],
    [{ kind: 'addClient' }, '/?addClient=1'],
    [{ kind: 'scheduleNew', clientId: 'c/1' }, '/?nav=schedule&newFor=c%2F1'],
    [{ kind: 'scheduleSettings' }, '/?nav=schedule&scheduleSettings=1'],
    [{ kind: 'upload' }, '/?upload=1'],
    [{ kind: 'client', id: 'c1' }, '/clients/c1'],
    [{ kind: 'client', id: 'c1', tab: 'sessions' }, '/clients/c1?tab=sessions'],
    [{ kind: 'session', id: 's1' }, '/sessions/s1'],
    [{ kind: 'sharedSession', id: 's1', share: 'x y' }, '/sessions/s1?share=x%20y&from=vaxo'],
  ])('%j without a handler opens %s', (intent, address) => expect(intentAddress(intent)).toBe(address));

  it('a registered handler takes what it knows; the rest navigates; unregistering restores the address', () => {
    const went: string[] = [];
    const taken: NavIntent[] = [];
    const { intents, openSession, openUpload } = createIntents((a) => went.push(a));
    const off = intents.register((i) => {
      if (i.kind !== 'session') return false;
      taken.push(i);
      return true;
    });
    openSession('s1');
    openUpload();
    off();
    openSession('s2');
    expect(taken).toEqual([{ kind: 'session', id: 's1' }]);
    expect(went).toEqual(['/?upload=1', '/sessions/s2']);
  });

  it('the latest handler is asked first', () => {
    const order: string[] = [];
    const intents = new NavIntents(() => order.push('navigate'));
    intents.register(() => (order.push('first'), true));
    intents.register(() => (order.push('second'), false));
    intents.open({ kind: 'upload' });
    expect(order).toEqual(['second', 'first']);
  });
});

describe('sidebar width', () => {
  it.each([
    ['abc', 280],
    ['', 280],
    [null, 280],
    ['500', 460],
    ['200', 232],
    ['301.6', 302],
  ])('stored %j reads %s', (raw, w) => expect(storedWidth(raw)).toBe(w));

  it.each([
    [700, 0, 240],
    [719, 0, 240],
    [720, 0, 360],
    [1200, 0, 460],
    [900, 200, 340],
    [800, 300, 232],
  ])('a %s px shell with a %s px assistant reserve allows %s', (shell, reserve, max) => expect(sidebarMax(shell, reserve)).toBe(max));

  it.each([
    [190, false, { collapsed: true, width: 280 }],
    [285, false, { collapsed: false, width: 280 }],
    [300, false, { collapsed: false, width: 300 }],
    [600, false, { collapsed: false, width: 460 }],
    [200, true, { collapsed: false, width: 232 }],
  ])('releasing the divider at %s (collapsed at start: %s) gives %j', (x, collapsed, out) => expect(releaseWidth(x, 460, collapsed)).toEqual(out));

  it('clamps to the window maximum', () => expect(clampSidebarWidth(400, 240)).toBe(240));
});
