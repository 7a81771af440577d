// Memory and load snapshots while a recording or its post-pass runs (perf telemetry flag on).
import { track } from './index';
import { invokeOr, listen } from '@/desktop';
import { perfFlags, perfShortList } from '@/desktop/perfFlags';

export type Phase = 'idle' | 'recording' | 'postpass';
const EVERY_MS = 60_000;

/** The phase after a capture line; other lines keep the phase. */
export function phaseAfter(phase: Phase, line: unknown): Phase {
  if (typeof line !== 'string') return phase;
  if (/^STATUS recording(\s+\d+)?\s*$/.test(line)) return 'recording';
  if (line.startsWith('STATUS processing ')) return 'postpass';
  if (line.startsWith('STATUS stopped')) return 'idle';
  return phase;
}

const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** The accepted snapshot fields, or null when the answer is not a usable snapshot. */
export function acceptSnapshot(raw: unknown): Record<string, unknown> | null {
  if (!raw || typeof raw !== 'object') return null;
  const s = raw as Record<string, unknown>;
  if (!isNum(s.ram_gb_bucket) || !isNum(s.app_mb) || !isNum(s.swap_mb) || !isNum(s.webviews)) return null;
  if (typeof s.pressure !== 'string' || typeof s.call_live !== 'boolean') return null;
  const out: Record<string, unknown> = {
    ram_gb_bucket: Math.round(s.ram_gb_bucket),
    app_mb: Math.round(s.app_mb),
    capture_mb: isNum(s.capture_mb) ? Math.round(s.capture_mb) : null,
    pressure: s.pressure,
    swap_mb: Math.round(s.swap_mb),
    webviews: Math.round(s.webviews),
    call_live: s.call_live,
  };
  for (const k of ['webkit_mb', 'webkit_main_mb', 'webkit_widget_mb', 'webkit_tray_mb', 'webkit_other_mb']) {
    if (isNum(s[k])) out[k] = Math.round(s[k] as number);
  }
  return out;
}

/** Main window: samples while recording or post-processing. Returns the teardown. */
export function startResourceSnapshots(enabled: () => boolean): () => void {
  let phase: Phase = 'idle';
  const current = (): Phase => phase;
  let timer: ReturnType<typeof setInterval> | null = null;
  const snap = async () => {
    if (!enabled() || phase === 'idle') return;
    const at = phase;
    const fields = acceptSnapshot(await invokeOr<unknown>('perf_snapshot', undefined, null));
    // A snapshot that arrives after the recording ended is dropped.
    if (!fields || current() === 'idle') return;
    track('perf_resource_snapshot', { phase: at, ...fields, perf_flags: perfShortList(perfFlags()) });
  };
  const enter = (next: Phase) => {
    if (next === phase) return;
    phase = next;
    if (timer) clearInterval(timer);
    timer = null;
    if (phase !== 'idle') {
      void snap();
      timer = setInterval(() => void snap(), EVERY_MS);
    }
  };
  const off = listen<unknown>('vantor-capture-event', (line) => enter(phaseAfter(phase, line)));
  void invokeOr<unknown>('recording_clock', undefined, null).then((clock) => {
    if (clock && phase === 'idle') enter('recording');
  });
  return () => {
    off();
    if (timer) clearInterval(timer);
  };
}
