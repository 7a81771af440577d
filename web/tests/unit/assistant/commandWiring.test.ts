// The commands' app functions in the main window: every screen they open is an address the shell
// reads back as that view, section, client, session or add-client form.
import { describe, expect, it } from 'vitest';
import { appHooks } from '@/features/assistant/dock/commandWiring';
import type { AppHooks } from '@/features/assistant/commands/types';
import { parseQuery } from '@/features/workspace/lib/viewState';

function opened(call: (h: AppHooks) => void): string {
  const paths: string[] = [];
  call(appHooks((p) => void paths.push(p), () => 'en'));
  expect(paths).toHaveLength(1);
  return paths[0]!;
}

const shell = (path: string) => parseQuery(new URL(path, 'http://x').searchParams);

describe('the commands’ app functions', () => {
  it.each<[string, (h: AppHooks) => void, Record<string, unknown>]>([
    ['the schedule', (h) => h.openScreen('schedule'), { view: 'sessions', nav: 'schedule' }],
    ['insights', (h) => h.openScreen('insights'), { view: 'sessions', nav: 'insights' }],
    ['Data & privacy', (h) => h.openSettings('dataPrivacy'), { view: 'settings', section: 'dataPrivacy' }],
    ['Help', (h) => h.openSettings('helpCenter'), { view: 'settings', section: 'helpCenter' }],
    ['Archived clients', (h) => h.openSettings('archivedClients'), { view: 'settings', section: 'archivedClients' }],
  ])('open %s on the main page', (_n, call, state) => {
    const path = opened(call);
    expect(path.startsWith('/?')).toBe(true);
    expect(shell(path).state).toMatchObject(state);
  });

  it('the add-client form gets the name, blanks and all', () => {
    expect(shell(opened((h) => h.openAddClient('Anna Maria'))).addClient).toBe('Anna Maria');
    expect(shell(opened((h) => h.openAddClient(''))).addClient).toBe('');
  });

  it.each<[string, (h: AppHooks) => void, string]>([
    ['a client with a tab', (h) => h.openClient('c/1', 'sessions'), '/clients/c%2F1?tab=sessions'],
    ['a client', (h) => h.openClient('c1', null), '/clients/c1'],
    ['a session', (h) => h.openSession('s1'), '/sessions/s1'],
  ])('open %s by its page address', (_n, call, path) => {
    expect(opened(call)).toBe(path);
  });
});
