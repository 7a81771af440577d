// The commands' "what's new" and "check for updates" in a page: they reach the release notes'
// registered opener and the running updater's check, and fail plainly when neither is there.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import { appHooks, type AppRegistrations } from '@/features/assistant/dock/commandWiring';
import type { Action, AppHooks } from '@/features/assistant/commands/types';
import { WhatsNewController } from '@/features/whatsNew/lib/controller';
import { parseReleaseNotes, type LocalEntry } from '@/features/whatsNew/lib/releaseNotes';
import { Updater } from '@/features/updater';
import { registeredUpdateCheck } from '@/lib/updateCheck';
import { getStrings } from '@/i18n';
import { RUNNING_VERSION } from '@/lib/versions';
import { fakeDesktop, flush, noDesktop } from '../helpers';
import { fullResolver, makeContext, plain } from './harness';

const NOTES = parseReleaseNotes({
  versions: { [RUNNING_VERSION]: { version: RUNNING_VERSION, date: '2026-12-01', summary: 'Faster start', sections: [] } },
  latest: RUNNING_VERSION,
  generated: null,
  schemaVersion: 2,
})!;

function notesController() {
  return new WhatsNewController({
    runningVersion: RUNNING_VERSION,
    loadNotes: async () => NOTES,
    locale: () => 'en',
    strings: () => getStrings('en'),
    showToast: () => undefined,
    assistantHostsToasts: () => false,
  });
}

/** Resolves and runs a line with the page's own app functions in the context. */
async function run(line: string, app: AppHooks) {
  const ctx = { ...makeContext({ line, scope: null }), app };
  const action = (await fullResolver().resolve(line, ctx)) as Action;
  return { id: action.id, result: await action.run!() };
}

const s = getStrings('en').vaxoAssistant;

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  noDesktop();
});

describe("what's new from the commands", () => {
  it('opens the notes through the registered opener, and fails once the opener has left', async () => {
    const notes = notesController();
    const registered: AppRegistrations = { notes: () => notes, updateCheck: () => null };
    const hooks = appHooks(() => undefined, () => 'en', () => null, () => true, registered);

    const before = await run("what's new", hooks);
    expect(before.id).toBe('whats_new');
    expect(before.result.ok).toBe(false);

    const shown: LocalEntry[] = [];
    const leave = notes.registerOpener((e) => {
      shown.push(e);
      return true;
    });
    const opened = await run("what's new", hooks);
    expect(opened.result.ok).toBe(true);
    await flush();
    expect(shown.map((e) => [e.version, e.summary])).toEqual([[RUNNING_VERSION, 'Faster start']]);

    leave();
    expect((await run("what's new", hooks)).result.ok).toBe(false);
    expect(shown).toHaveLength(1);
  });
});

describe('the update check from the commands', () => {
  it("answers with the running updater's text while it is mounted, and the neutral failure after", async () => {
    fakeDesktop();
    const hooks = appHooks(() => undefined, () => 'en');
    const view = render(<Updater active />);
    await act(flush);
    expect(registeredUpdateCheck()).not.toBeNull();

    const checked = await run('check for updates', hooks);
    expect(checked.id).toBe('app.update_check');
    expect(checked.result.ok).toBe(true);
    expect(plain(checked.result.text)).toBe(plain(getStrings('en').updater.upToDate));

    view.unmount();
    expect(registeredUpdateCheck()).toBeNull();
    const after = await run('check for updates', hooks);
    expect(after.result).toMatchObject({ ok: false });
    expect(plain(after.result.text)).toBe(plain(s.app.updateUnavailable));
  });

  it('a plain browser never runs a check, even with one registered', async () => {
    const app = appHooks(() => undefined, () => 'en', () => null, () => true, { notes: notesController, updateCheck: () => async () => 'ran' });
    const line = 'check for updates';
    const action = (await fullResolver().resolve(line, { ...makeContext({ line, scope: null }), app })) as Action;
    expect(action.id).toBe('app.update_check.web');
    expect(action.run).toBeUndefined();
  });
});
