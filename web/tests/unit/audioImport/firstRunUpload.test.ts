import { describe, expect, it, vi } from 'vitest';
import { FirstRunUpload, firstRunSessionDate, type FirstRunDeps, type FirstRunView } from '@/features/audioImport/lib/firstRunUpload';
import type { ImportFileRequest, ImportFileResult } from '@/features/audioImport/lib/importOperation';

const NOW = new Date(2026, 11, 17, 15, 0).getTime();
const local = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();

describe('first-run session date', () => {
  it.each([
    { name: 'MP4 creation time first', created: local(2026, 11, 3), modified: local(2026, 12, 1), want: '2026-11-03' },
    { name: 'modification time without one', created: null, modified: local(2026, 12, 1), want: '2026-12-01' },
    { name: 'creation before 1990 falls to modification', created: local(1985, 1, 1), modified: local(2026, 10, 9), want: '2026-10-09' },
    { name: 'future creation falls to modification', created: NOW + 86_400_000, modified: local(2026, 10, 9), want: '2026-10-09' },
    { name: 'both unusable: today', created: null, modified: local(1970, 1, 2), want: '2026-12-17' },
    { name: 'future modification: today', created: null, modified: NOW + 3_600_000 * 48, want: '2026-12-17' },
  ])('$name', ({ created, modified, want }) => {
    expect(firstRunSessionDate(created, modified, NOW)).toBe(want);
  });
});

type Gate = { release: (r: ImportFileResult) => void; req: ImportFileRequest };

/** A flow whose upload waits until the test releases it; every call lands in `log`. */
function setup(over: Partial<FirstRunDeps> = {}) {
  const log: string[] = [];
  const views: (FirstRunView | null)[] = [];
  let gate: Gate | null = null;
  const deps: FirstRunDeps = {
    createClient: vi.fn(async (name: string) => {
      log.push(`create ${name}`);
      return { id: 'c-1' };
    }),
    renameClient: vi.fn(async (id: string, name: string) => void log.push(`rename ${id} ${name}`)),
    discardClient: vi.fn(async (id: string) => void log.push(`discard ${id}`)),
    setSessionDate: vi.fn(async (id: string, date: string) => void log.push(`date ${id} ${date}`)),
    importFile: vi.fn(
      (req: ImportFileRequest) =>
        new Promise<ImportFileResult>((release) => {
          log.push(`import ${req.clientId} ${req.sessionDate}`);
          gate = { release, req };
        }),
    ),
    openSession: vi.fn((id: string) => void log.push(`open ${id}`)),
    critical: vi.fn((text: string) => void log.push(`toast ${text}`)),
    ...over,
  };
  // Modified 2026-12-01: a WAV has no MP4 header to read.
  const file = new File([new Uint8Array(8)], 'talk.wav', { type: 'audio/wav', lastModified: local(2026, 12, 1) });
  const flow = new FirstRunUpload(file, 'Client 1', deps, (v) => views.push(v), () => NOW);
  const started = flow.start();
  const upload = async () => {
    await vi.waitFor(() => expect(gate).not.toBeNull());
    return gate!;
  };
  return { flow, started, deps, log, views, upload };
}

const ok = (sessionId: string): ImportFileResult => ({ ok: true, sessionId, path: null, busy: false });

describe('first-run upload', () => {
  it.each([
    { name: 'a new name and date rename the client and move the session', answer: { name: 'Anna K', sessionDate: '2026-11-28' }, extra: ['rename c-1 Anna K', 'date s-1 2026-11-28'] },
    { name: 'the defaults change nothing', answer: { name: 'Client 1', sessionDate: '2026-12-01' }, extra: [] },
    { name: 'an empty name keeps the placeholder', answer: { name: '', sessionDate: '2026-12-01' }, extra: [] },
  ])('Continue: $name, then the session opens', async ({ answer, extra }) => {
    const t = setup();
    const u = await t.upload();
    u.req.onSessionId?.('s-1');
    await t.flow.submit(answer);
    u.release(ok('s-1'));
    await t.started;
    expect(t.log).toEqual(['create Client 1', 'import c-1 2026-12-01', ...extra, 'open s-1']);
    expect(t.views.at(-1)).toBeNull();
  });

  it('Continue before the session exists waits for it, then opens it once', async () => {
    const t = setup();
    const u = await t.upload();
    const submitted = t.flow.submit({ name: 'Anna', sessionDate: '2026-11-30' });
    await Promise.resolve();
    expect(t.deps.openSession).not.toHaveBeenCalled();
    u.req.onSessionId?.('s-9');
    await submitted;
    u.release(ok('s-9'));
    await t.started;
    expect(t.log.slice(2)).toEqual(['rename c-1 Anna', 'date s-9 2026-11-30', 'open s-9']);
    await t.flow.submit({ name: 'Again', sessionDate: '2026-11-30' });
    expect(t.deps.openSession).toHaveBeenCalledTimes(1);
  });

  it('Cancel stops the upload and removes the client; Cancel after Continue does nothing', async () => {
    const t = setup();
    const u = await t.upload();
    expect(u.req.shouldAbort?.()).toBe(false);
    await t.flow.cancel();
    expect(u.req.shouldAbort?.()).toBe(true);
    u.release({ ok: false, reason: 'aborted' as never, sessionId: null, path: null });
    await t.started;
    expect(t.log).toEqual(['create Client 1', 'import c-1 2026-12-01', 'discard c-1']);
    expect(t.views.at(-1)).toBeNull();
    expect(t.views.some((v) => v?.uploadFailed)).toBe(false);

    const s = setup();
    const su = await s.upload();
    su.req.onSessionId?.('s-2');
    await s.flow.submit({ name: 'Client 1', sessionDate: '2026-12-01' });
    await s.flow.cancel();
    expect(s.deps.discardClient).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'before the session exists the run ends as a cancel', result: { ok: false, reason: 'create_failed', sessionId: null, path: null }, discarded: true, failedShown: false },
    { name: 'after it exists the dialog stays with the failure', result: { ok: false, reason: 'upload_failed', sessionId: 's-3', path: null }, discarded: false, failedShown: true },
  ] as { name: string; result: ImportFileResult; discarded: boolean; failedShown: boolean }[])('an upload failure $name', async ({ result, discarded, failedShown }) => {
    const t = setup();
    const u = await t.upload();
    if (result.sessionId) u.req.onSessionId?.(result.sessionId);
    u.release(result);
    await t.started;
    expect(vi.mocked(t.deps.discardClient).mock.calls.length > 0).toBe(discarded);
    expect(t.views.at(-1) === null).toBe(discarded);
    expect(t.views.some((v) => v?.uploadFailed)).toBe(failedShown);
  });

  it('a client that cannot be made shows the reason and uploads nothing', async () => {
    const t = setup({ createClient: vi.fn(async () => ({ message: 'Could not save.' })) });
    await t.started;
    expect(t.log).toEqual(['toast Could not save.']);
    expect(t.deps.importFile).not.toHaveBeenCalled();
    expect(t.views).toEqual([null]);
  });

  it('a second start does nothing', async () => {
    const t = setup();
    await t.upload();
    void t.flow.start();
    await Promise.resolve();
    expect(t.deps.createClient).toHaveBeenCalledTimes(1);
  });
});
