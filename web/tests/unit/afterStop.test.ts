import { afterEach, describe, expect, it } from 'vitest';
import { fakeDesktop, flush, noDesktop } from './helpers';
import {
  connectivityOutcome,
  DEFAULT_AFTER_STOP,
  displayForm,
  mergeAfterStop,
  normalizeAfterStop,
  reportConnectivity,
  sendAfterStopReport,
  subscribeAfterStop,
  type AfterStopState,
} from '@/features/afterStop/lib/state';

const st = (over: Partial<AfterStopState> = {}): AfterStopState => ({ ...DEFAULT_AFTER_STOP, ...over });

afterEach(() => noDesktop());

describe('after-stop state', () => {
  it('normalizes payloads and refuses unknown phases', () => {
    expect(normalizeAfterStop({ phase: 'closing', rev: 9 })).toBeNull();
    expect(normalizeAfterStop('saving')).toBeNull();
    expect(normalizeAfterStop({ phase: 'waiting', family: '', wait: 'later', rev: '3', reflect: 1, queued: true })).toEqual({
      phase: 'waiting', family: null, sinceMs: 0, reflect: false, queued: true, deleted: false, wait: null, rev: 0,
    });
  });

  it('accepts only newer revisions', () => {
    const at7 = mergeAfterStop(DEFAULT_AFTER_STOP, { phase: 'saved', family: 'recording-1', rev: 7 });
    expect(at7.rev).toBe(7);
    expect(mergeAfterStop(at7, { phase: 'saving', family: 'recording-1', rev: 5 })).toBe(at7);
    expect(mergeAfterStop(at7, { phase: 'saving', family: 'recording-1', rev: 7 })).toBe(at7);
    expect(mergeAfterStop(at7, { phase: 'closing', rev: 9 })).toBe(at7);
    expect(mergeAfterStop(at7, { phase: 'hidden', rev: 8 }).phase).toBe('hidden');
  });

  it.each([
    [st({ phase: 'waiting', wait: 'signedOut' }), { form: 'waitingSignedOut', uploadFailed: false }],
    [st({ phase: 'waiting', wait: null }), { form: 'waitingOffline', uploadFailed: false }],
    [st({ phase: 'failed' }), { form: 'saved', uploadFailed: true }],
    [st({ phase: 'background' }), { form: 'background', uploadFailed: false }],
    [st({ phase: 'askClient' }), null],
  ])('display form of %j', (s, out) => expect(displayForm(s)).toEqual(out));

  it.each([
    [st({ phase: 'saving', family: 'recording-1' }), 'offline', 'offline'],
    [st({ phase: 'background', family: 'recording-1' }), 'signedOut', 'signedOut'],
    [st({ phase: 'waiting', family: 'recording-1', wait: 'offline' }), 'online', 'resumed'],
    [st({ phase: 'waiting', family: 'recording-1', wait: 'signedOut' }), 'online', null],
    [st({ phase: 'waiting', family: 'recording-1', wait: 'signedOut' }), 'signedIn', 'resumed'],
    [st({ phase: 'saving', family: 'recording-1' }), 'online', null],
    [st({ phase: 'saved', family: 'recording-1' }), 'offline', null],
    [st({ phase: 'saving', family: null }), 'offline', null],
  ] as const)('connectivity %#', (s, kind, out) => expect(connectivityOutcome(s, kind)).toBe(out));
});

describe('after-stop client over the bridge', () => {
  it('an event older than the read answer is ignored', async () => {
    const { control } = fakeDesktop({ commands: { after_stop_get: { phase: 'saved', family: 'recording-1', rev: 7 } } });
    const seen: AfterStopState[] = [];
    const off = subscribeAfterStop((s) => seen.push(s));
    await flush();
    await flush();
    control.programEmit('vantor-after-stop', { phase: 'saving', family: 'recording-1', rev: 5 });
    await flush();
    control.programEmit('vantor-after-stop', { phase: 'hidden', family: 'recording-1', rev: 8 });
    await flush();
    expect(seen.map((s) => [s.phase, s.rev])).toEqual([
      ['saved', 7],
      ['hidden', 8],
    ]);
    off();
  });

  it('reports carry a generation only when given one; connectivity reads the state first', async () => {
    const { control } = fakeDesktop({
      commands: { after_stop_report: null, after_stop_get: { phase: 'waiting', family: 'recording-3', wait: 'signedOut', rev: 2 } },
    });
    await sendAfterStopReport({ type: 'stoppedHere' }, 4);
    await sendAfterStopReport({ type: 'dismiss' });
    await reportConnectivity('online');
    await reportConnectivity('signedIn');
    const reports = control.calls.filter((c) => c.cmd === 'after_stop_report').map((c) => c.args);
    expect(reports).toEqual([
      { report: { type: 'stoppedHere' }, generation: 4 },
      { report: { type: 'dismiss' } },
      { report: { type: 'upload', family: 'recording-3', outcome: 'resumed' } },
    ]);
  });
});
