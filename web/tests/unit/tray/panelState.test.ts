import { describe, expect, it } from 'vitest';
import {
  INITIAL_PANEL,
  applyCaptureLine,
  applySnapshot,
  panelBusy,
  panelWindowSize,
  parseSnapshot,
  type PanelState,
} from '@/features/tray/lib/panelState';

const velna = { id: 'c1', label: 'Velna', avatar: '' };
const pending = { id: 'c2', displayName: 'Orin', avatarUrl: null };
const at = (patch: Partial<PanelState>): PanelState => ({ ...INITIAL_PANEL, ...patch });

describe('tray panel capture lines', () => {
  it.each<[string, PanelState, Partial<PanelState>]>([
    ['STATUS recording 1700000000000', at({ phase: 'starting', error: 'generic', micSilent: true }), { phase: 'recording', error: null, micSilent: false }],
    ['STATUS recording', at({ phase: 'starting' }), { phase: 'recording' }],
    ['WARN mic_silent', at({ phase: 'recording' }), { micSilent: true }],
    ['STATUS mic_recovered', at({ phase: 'recording', micSilent: true }), { micSilent: false }],
    ['WARN screen_interrupted', at({ phase: 'recording' }), { screenInterrupted: true }],
    ['STATUS processing /rec/recording-1.wav', at({ phase: 'recording', error: 'stopFailed' }), { phase: 'processing', error: null }],
    ['ERROR aec3_failed failover_raw', at({ phase: 'processing' }), { phase: 'processing', error: null }],
    ['ERROR vad_failed', at({ phase: 'processing' }), { phase: 'processing', error: null }],
    [
      'ERROR mic_permission microphone access not granted',
      at({ phase: 'starting', pending }),
      { phase: 'idle', error: 'microphone', permissionStatus: 'denied', pending: null },
    ],
    ['ERROR screen_permission', at({ phase: 'starting', pending }), { phase: 'idle', error: 'screen', permissionStatus: 'denied', pending: null }],
    ['ERROR disk_write_failed', at({ phase: 'recording' }), { phase: 'idle', error: 'generic' }],
    ['STATUS stopped /rec/recording-1.flac', at({ phase: 'processing', client: velna }), { phase: 'saved', client: null, draftsReads: 1 }],
    ['TERMINATED 1', at({ phase: 'recording', client: velna }), { phase: 'idle', client: null, draftsReads: 1 }],
    ['TERMINATED -1', at({ phase: 'starting', client: velna }), { phase: 'idle', client: null, draftsReads: 1 }],
    ['TERMINATED 1', at({ phase: 'idle', client: velna, error: 'alreadyRecording' }), { phase: 'idle', client: velna, error: 'alreadyRecording', draftsReads: 0 }],
    ['TERMINATED 0', at({ phase: 'processing' }), { phase: 'processing' }],
  ])('%s', (line, before, expected) => {
    const after = applyCaptureLine(before, line);
    expect(after).toMatchObject(expected);
    expect(after.heardCapture).toBe(true);
  });
});

describe('tray panel snapshot (low-memory mode)', () => {
  const snap = parseSnapshot({ phase: 'recording', micSilent: true, screenInterrupted: 'yes', client: { id: 'c1', label: 'Velna', avatar: 7 }, error: 'microphone' });

  it('reads the program answer, taking odd types as absent', () => {
    expect(snap).toEqual({ phase: 'recording', micSilent: true, screenInterrupted: false, client: velna, error: 'microphone' });
    expect(parseSnapshot({ phase: 'paused', client: { id: '' } })).toEqual({ phase: 'idle', micSilent: false, screenInterrupted: false, client: null, error: null });
    expect(parseSnapshot('x')).toBeNull();
  });

  it('shows the recording at once when the panel opens during one', () => {
    expect(applySnapshot(INITIAL_PANEL, snap)).toMatchObject({ phase: 'recording', client: velna, micSilent: true, error: 'microphone', permissionStatus: 'denied' });
  });

  it('is ignored once a capture line arrived, even if the answer comes later', () => {
    const heard = applyCaptureLine(INITIAL_PANEL, 'TERMINATED 1');
    expect(applySnapshot(heard, snap)).toBe(heard);
  });

  it('keeps a client and an error the panel shows already', () => {
    const shown = at({ client: { id: 'c9', label: 'Kest', avatar: '' }, error: 'generic' });
    expect(applySnapshot(shown, snap)).toMatchObject({ client: { id: 'c9' }, error: 'generic', permissionStatus: null });
  });
});

describe('tray panel busy signal and size', () => {
  it.each<[Partial<PanelState>, boolean, boolean]>([
    [{ phase: 'idle' }, false, false],
    [{ phase: 'recording' }, false, false],
    [{ phase: 'recording' }, true, true],
    [{ phase: 'starting' }, false, true],
    [{ phase: 'processing' }, false, true],
    [{ phase: 'idle', error: 'microphone' }, false, true],
  ])('%j with an action in flight %s is busy %s', (patch, inFlight, busy) => expect(panelBusy(at(patch), inFlight)).toBe(busy));

  it('wraps the card: 344 wide, height rounded up plus 16', () => {
    expect(panelWindowSize(300.2)).toEqual({ width: 344, height: 317 });
  });
});
