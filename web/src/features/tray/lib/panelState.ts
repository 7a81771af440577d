// The tray panel's state: capture lines drive it, the panel's own actions only start and reset it.
import type { RecordingClient } from '@/features/recording';
import type { PermissionStatus } from '@/features/permissions';

export type PanelPhase = 'idle' | 'starting' | 'recording' | 'processing' | 'saved';
export type PanelError = 'microphone' | 'screen' | 'generic' | 'alreadyRecording' | 'stopFailed';

export interface PendingStart {
  id: string;
  displayName: string;
  avatarUrl: string | null;
}

export interface PanelState {
  phase: PanelPhase;
  error: PanelError | null;
  micSilent: boolean;
  screenInterrupted: boolean;
  client: RecordingClient | null;
  pending: PendingStart | null;
  permissionStatus: PermissionStatus | null;
  /** A capture line arrived: snapshots from now on are older than what the panel knows. */
  heardCapture: boolean;
  /** Bumped whenever the drafts should be read again. */
  draftsReads: number;
}

export const INITIAL_PANEL: PanelState = {
  phase: 'idle',
  error: null,
  micSilent: false,
  screenInterrupted: false,
  client: null,
  pending: null,
  permissionStatus: null,
  heardCapture: false,
  draftsReads: 0,
};

export function applyCaptureLine(state: PanelState, raw: string): PanelState {
  const line = raw.trim();
  const s = { ...state, heardCapture: true };
  if (/^STATUS recording(\s|$)/.test(line)) return { ...s, phase: 'recording', error: null, micSilent: false, screenInterrupted: false };
  if (line === 'WARN mic_silent') return { ...s, micSilent: true };
  if (line === 'STATUS mic_recovered') return { ...s, micSilent: false };
  if (line === 'WARN screen_interrupted') return { ...s, screenInterrupted: true };
  if (line.startsWith('STATUS processing')) return { ...s, phase: 'processing', error: null };
  if (line.startsWith('STATUS stopped')) return { ...s, phase: 'saved', client: null, error: null, draftsReads: s.draftsReads + 1 };
  if (line.startsWith('ERROR ')) {
    const code = line.split(/\s+/)[1] ?? '';
    // Failures of the after-pass keep the recording; the panel goes on showing it.
    if (code === 'aec3_failed' || code === 'vad_failed') return s;
    if (code === 'mic_permission' || code === 'screen_permission') {
      return { ...s, phase: 'idle', error: code === 'mic_permission' ? 'microphone' : 'screen', permissionStatus: 'denied', pending: null };
    }
    return { ...s, phase: 'idle', error: 'generic' };
  }
  if (line.startsWith('TERMINATED')) {
    if (state.phase !== 'recording' && state.phase !== 'starting') return s;
    return { ...s, phase: 'idle', client: null, draftsReads: s.draftsReads + 1 };
  }
  return s;
}

export interface PanelSnapshot {
  phase: 'recording' | 'processing' | 'idle';
  micSilent: boolean;
  screenInterrupted: boolean;
  client: RecordingClient | null;
  error: 'microphone' | 'screen' | 'generic' | null;
}

/** The program's `tray_panel_snapshot` answer; values of other types count as absent or false. */
export function parseSnapshot(v: unknown): PanelSnapshot | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  const c = o.client && typeof o.client === 'object' ? (o.client as Record<string, unknown>) : null;
  return {
    phase: o.phase === 'recording' || o.phase === 'processing' ? o.phase : 'idle',
    micSilent: o.micSilent === true,
    screenInterrupted: o.screenInterrupted === true,
    client:
      c && typeof c.id === 'string' && c.id !== ''
        ? { id: c.id, label: typeof c.label === 'string' ? c.label : '', avatar: typeof c.avatar === 'string' ? c.avatar : '' }
        : null,
    error: o.error === 'microphone' || o.error === 'screen' || o.error === 'generic' ? o.error : null,
  };
}

/** A snapshot counts only while no capture line has arrived and the panel is still idle. */
export function applySnapshot(state: PanelState, snap: PanelSnapshot | null): PanelState {
  if (!snap || state.heardCapture || state.phase !== 'idle') return state;
  let s = state;
  if (snap.phase !== 'idle') s = { ...s, phase: snap.phase, client: s.client ?? snap.client };
  if (snap.micSilent) s = { ...s, micSilent: true };
  if (snap.screenInterrupted) s = { ...s, screenInterrupted: true };
  if (snap.error && !s.error) {
    s = { ...s, error: snap.error };
    if (snap.error !== 'generic') s = { ...s, permissionStatus: 'denied' };
  }
  return s;
}

/** The panel is busy unless idle or recording with nothing shown and nothing in flight. */
export function panelBusy(state: PanelState, inFlight: boolean): boolean {
  return (state.phase !== 'idle' && state.phase !== 'recording') || state.error !== null || inFlight;
}

/** The window wraps the card: 344 wide, the card's height rounded up plus 16. */
export const PANEL_WIDTH = 344;
export function panelWindowSize(cardHeight: number): { width: number; height: number } {
  return { width: PANEL_WIDTH, height: Math.ceil(cardHeight) + 16 };
}
