import { describe, expect, it } from 'vitest';
import { ProcessingWatch, processing, recapLines, type WatchedRow } from '@/features/assistant/news/waitTourLive';
import type { ProcessingSession } from '@/features/assistant/news/waitTourRunner';

const NOW = Date.UTC(2026, 5, 20, 12);
const iso = (ms: number) => new Date(ms).toISOString();
const row = (o: Partial<WatchedRow>): WatchedRow => ({ id: 's1', status: 'transcribing', note_status: null, client_id: 'c1', created_at: iso(NOW - 60_000), updated_at: iso(NOW - 1_000), ...o });

describe('processing', () => {
  it.each<[string, Partial<WatchedRow>, boolean]>([
    ['transcribing, fresh', {}, true],
    ['note being generated', { status: 'done', note_status: 'generating' }, true],
    ['note ready', { note_status: 'ready' }, false],
    ['note failed', { note_status: 'failed' }, false],
    ['transcribing but untouched for 31 minutes', { updated_at: iso(NOW - 31 * 60_000) }, false],
    ['finished recording without a processing status', { status: 'draft' }, false],
  ])('%s → %s', (_n, o, want) => {
    expect(processing(row(o), NOW)).toBe(want);
  });
});

describe('processing watch', () => {
  function rig(pages: (WatchedRow[] | null)[]) {
    const log: string[] = [];
    const started: ProcessingSession[] = [];
    let i = 0;
    const watch = new ProcessingWatch({
      now: () => NOW,
      rows: async () => pages[Math.min(i++, pages.length - 1)],
      clientName: async (id) => (id === 'c1' ? 'Anna' : null),
      started: (s) => {
        started.push(s);
        log.push(`start:${s.sessionId}`);
      },
      ready: (id) => void log.push(`ready:${id}`),
      dropped: (id) => void log.push(`dropped:${id}`),
    });
    return { watch, log, started };
  }

  it('starts a session once and ends it when its note is ready', async () => {
    const r = rig([[row({})], [row({})], null, [row({ note_status: 'ready' })], [row({ note_status: 'ready' })]]);
    const busy = [];
    for (let k = 0; k < 5; k++) busy.push(await r.watch.look());
    expect(r.log).toEqual(['start:s1', 'ready:s1']);
    expect(busy).toEqual([true, true, true, false, false]);
    expect(r.started[0]).toEqual({ sessionId: 's1', clientId: 'c1', clientName: 'Anna', startedAt: NOW - 60_000 });
  });

  it('drops a session whose processing failed, and ignores notes it never saw processed', async () => {
    const r = rig([[row({}), row({ id: 's2', note_status: 'ready' })], [row({ note_status: 'failed' })]]);
    await r.watch.look();
    await r.watch.look();
    expect(r.log).toEqual(['start:s1', 'dropped:s1']);
  });
});

describe('recap lines', () => {
  it('gives each section its title and first line, skipping empty ones', () => {
    expect(
      recapLines([
        { title: 'Key points', bullets: ['', 'Sleep got **better**'] },
        { title: 'Agreed', body: ['Walk daily'], bullets: [] },
        { title: '', bullets: ['Call on Friday'] },
        { title: ' ', body: [' '] },
        { title: 'To lean on' },
      ]),
    ).toEqual(['Key points: Sleep got better', 'Agreed: Walk daily', 'Call on Friday', 'To lean on']);
  });
});
