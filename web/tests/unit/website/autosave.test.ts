import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Autosave } from '@/features/website/lib/autosave';

interface Doc {
  n: number;
  photos: string[];
}
const doc = (n: number, photos: string[] = []): Doc => ({ n, photos });

/** An autosave whose saves wait until the test settles them. */
function rig(initial: Doc = doc(0)) {
  const saves: { doc: Doc; resolve: () => void; reject: (e: Error) => void }[] = [];
  const removed: string[][] = [];
  const events: string[] = [];
  const auto = new Autosave<Doc>(initial, {
    save: (d) =>
      new Promise<void>((resolve, reject) => {
        saves.push({ doc: d, resolve, reject });
      }),
    photosOf: (d) => new Set(d.photos),
    removePhotos: async (paths) => {
      removed.push(paths);
    },
    onSaved: () => events.push('saved'),
    onFailed: (e) => events.push(`failed:${(e as Error).message}`),
    onRemoveFailed: (e) => events.push(`remove-failed:${(e as Error).message}`),
  });
  return { auto, saves, removed, events };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('Autosave', () => {
  it('saves once, the newest document, 700 ms after the last of quick edits', async () => {
    const { auto, saves, events } = rig();
    auto.change(doc(1));
    await vi.advanceTimersByTimeAsync(300);
    auto.change(doc(2));
    await vi.advanceTimersByTimeAsync(300);
    auto.change(doc(3));
    await vi.advanceTimersByTimeAsync(699);
    expect(saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(saves.map((s) => s.doc.n)).toEqual([3]);
    saves[0].resolve();
    await settle();
    expect(events).toEqual(['saved']);
    expect(auto.dirty).toBe(false);
  });

  it('runs exactly one follow-up save for edits made during a save, with the newest document', async () => {
    const { auto, saves, events } = rig();
    auto.change(doc(1));
    await vi.advanceTimersByTimeAsync(700);
    auto.change(doc(2));
    auto.change(doc(3));
    await vi.advanceTimersByTimeAsync(700);
    auto.change(doc(4));
    await vi.advanceTimersByTimeAsync(700);
    // Still one save in flight.
    expect(saves.map((s) => s.doc.n)).toEqual([1]);
    saves[0].resolve();
    await settle();
    // "Saved" waits while another change is queued.
    expect(events).toEqual([]);
    expect(saves.map((s) => s.doc.n)).toEqual([1, 4]);
    saves[1].resolve();
    await settle();
    expect(saves).toHaveLength(2);
    expect(events).toEqual(['saved']);
  });

  it('reports a failure, keeps the document, and saves the newest one on retry', async () => {
    const { auto, saves, events } = rig();
    auto.change(doc(1));
    await vi.advanceTimersByTimeAsync(700);
    auto.change(doc(2));
    saves[0].reject(new Error('offline'));
    await settle();
    expect(events).toEqual(['failed:offline']);
    expect(auto.dirty).toBe(true);
    auto.retry();
    await settle();
    expect(saves.map((s) => s.doc.n)).toEqual([1, 2]);
    saves[1].resolve();
    await settle();
    expect(events).toEqual(['failed:offline', 'saved']);
    // The pending timer was replaced by the retry: no third save.
    await vi.advanceTimersByTimeAsync(2000);
    expect(saves).toHaveLength(2);
  });

  it('removes a photo the document dropped only after a successful save', async () => {
    const { auto, saves, removed } = rig(doc(0, ['a.jpg', 'b.jpg']));
    auto.change(doc(1, ['b.jpg', 'c.jpg']));
    await vi.advanceTimersByTimeAsync(700);
    saves[0].reject(new Error('offline'));
    await settle();
    expect(removed).toEqual([]);
    // A photo uploaded and dropped again before any save is removed too.
    auto.change(doc(2, ['b.jpg']));
    await vi.advanceTimersByTimeAsync(700);
    expect(removed).toEqual([]);
    saves[1].resolve();
    await settle();
    expect(removed).toEqual([['a.jpg', 'c.jpg']]);
  });

  it('keeps photos that a newer waiting document still references', async () => {
    const { auto, saves, removed } = rig(doc(0, ['a.jpg']));
    auto.change(doc(1, []));
    await vi.advanceTimersByTimeAsync(700);
    auto.change(doc(2, ['a.jpg']));
    saves[0].resolve();
    await settle();
    expect(removed).toEqual([]);
  });

  it('tries removing again after the next save when removal failed', async () => {
    const saves: (() => void)[] = [];
    const calls: string[][] = [];
    const errors: string[] = [];
    const auto = new Autosave<Doc>(doc(0, ['a.jpg']), {
      save: () => new Promise<void>((r) => saves.push(r)),
      photosOf: (d) => new Set(d.photos),
      removePhotos: async (paths) => {
        calls.push(paths);
        if (calls.length === 1) throw new Error('storage down');
      },
      onSaved: () => {},
      onFailed: () => {},
      onRemoveFailed: (e) => errors.push((e as Error).message),
    });
    auto.change(doc(1));
    await vi.advanceTimersByTimeAsync(700);
    saves[0]();
    await settle();
    auto.change(doc(2));
    await vi.advanceTimersByTimeAsync(700);
    saves[1]();
    await settle();
    expect(calls).toEqual([['a.jpg'], ['a.jpg']]);
    expect(errors).toEqual(['storage down']);
  });

  it('flushes a waiting change at once when leaving and settles idle afterwards', async () => {
    const { auto, saves } = rig();
    auto.flush();
    expect(saves).toHaveLength(0);
    auto.change(doc(5));
    auto.flush();
    await settle();
    expect(saves.map((s) => s.doc.n)).toEqual([5]);
    let idle = false;
    void auto.whenIdle().then(() => (idle = true));
    await settle();
    expect(idle).toBe(false);
    saves[0].resolve();
    await settle();
    expect(idle).toBe(true);
    await vi.advanceTimersByTimeAsync(2000);
    expect(saves).toHaveLength(1);
  });
});
