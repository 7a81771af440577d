// Running app actions: switches with undo, the update check, the what's-new opener.
import { describe, expect, it } from 'vitest';
import type { Action } from '@/features/assistant/commands/types';
import { fullResolver, makeContext, plain, skillsDeps } from './harness';

async function run(line: string, o: Parameters<typeof makeContext>[0] = {}) {
  const rec = { calls: [] as Array<[string, ...unknown[]]> };
  const ctx = makeContext({ line, ...o }, rec);
  const action = (await fullResolver(skillsDeps()).resolve(line, ctx)) as Action;
  return { ctx, action, result: await action.run!(), calls: rec.calls };
}

describe('app actions', () => {
  it('theme, language and sound switch and undo back to what was there', async () => {
    const theme = await run('switch to dark mode');
    expect(theme.ctx.app.theme.get()).toBe('dark');
    await theme.result.undo!();
    expect(theme.ctx.app.theme.get()).toBe('light');
    const lang = await run('switch language to German');
    expect(lang.ctx.app.locale.get()).toBe('de');
    await lang.result.undo!();
    expect(lang.ctx.app.locale.get()).toBe('en');
    const sound = await run('mute');
    expect(sound.ctx.app.sound.get()).toBe(false);
    await sound.result.undo!();
    expect(sound.ctx.app.sound.get()).toBe(true);
  });

  it('a switch to the value already set offers no undo', async () => {
    const { result } = await run('switch to light mode');
    expect(result.undo).toBeUndefined();
  });

  it('hints off and back', async () => {
    const { ctx, result } = await run('turn off hints');
    expect(ctx.hints.get()).toBe(false);
    await result.undo!();
    expect(ctx.hints.get()).toBe(true);
  });

  it('without a registered update check the text is neutral, on every platform', async () => {
    const { result } = await run('check for updates');
    expect(result.ok).toBe(false);
    expect(plain(result.text)).toBe("Vantor can't check for updates here. New versions come with your usual way of installing it.");
    expect(result.text).not.toMatch(/macOS/);
  });

  it('a registered update check gives its own text', async () => {
    const { result } = await run('check for updates', { updateCheck: true });
    expect(result).toEqual({ ok: true, text: 'Vantor is up to date.' });
  });

  it('navigation goes through the app', async () => {
    const { calls } = await run('open schedule');
    expect(calls).toEqual([['openScreen', 'schedule']]);
    const settings = await run('открой настройки интеграций');
    expect(settings.calls).toEqual([['openSettings', 'integrations']]);
  });
});
