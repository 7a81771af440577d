import { describe, expect, it } from 'vitest';
import { DraftSync } from '@/features/activeSession/lib/draftSync';

describe('draft write queue', () => {
  it('runs one write at a time, in order, a failure not stopping the next', async () => {
    const sync = new DraftSync();
    sync.bind('draft-1-1');
    const log: string[] = [];
    let release: () => void = () => undefined;
    const first = sync.write('notes', async (id) => {
      log.push(`start notes ${id}`);
      await new Promise<void>((r) => (release = r));
      log.push('end notes');
      throw new Error('disk');
    });
    const second = sync.write('title', async () => void log.push('title'));
    await Promise.resolve();
    expect(log).toEqual(['start notes draft-1-1']);
    release();
    await expect(first).rejects.toThrow('disk');
    await second;
    expect(log).toEqual(['start notes draft-1-1', 'end notes', 'title']);
  });

  it('keeps the latest write of each kind until the draft is found, then runs them in first-asked order', async () => {
    const sync = new DraftSync();
    const log: string[] = [];
    const oldClient = sync.write('client', async () => void log.push('client A'));
    const meth = sync.write('methodology', async (id) => void log.push(`methodology ${id}`));
    const newClient = sync.write('client', async () => void log.push('client B'));
    expect(sync.hasWaiting('client')).toBe(true);
    await oldClient;
    expect(log).toEqual([]);
    sync.bind('draft-9-1');
    await Promise.all([meth, newClient]);
    expect(log).toEqual(['client B', 'methodology draft-9-1']);
    expect(sync.hasWaiting('client')).toBe(false);
  });

  it('a waiting write that fails once the draft is found rejects its caller', async () => {
    const sync = new DraftSync();
    const w = sync.write('client', async () => {
      throw new Error('draft_not_found');
    });
    sync.bind('draft-2-1');
    await expect(w).rejects.toThrow('draft_not_found');
  });
});
