// Lines of the capture helper protocol as the program forwards them in "vantor-capture-event".
import { familyOfPath } from './family';

export type CaptureLine =
  | { kind: 'recording'; startedAtMs: number | null }
  | { kind: 'paused' }
  | { kind: 'resumed' }
  | { kind: 'processing'; path: string; family: string | null }
  | { kind: 'stopped'; path: string; family: string | null }
  | { kind: 'terminated'; code: number }
  | { kind: 'error'; code: string; detail: string }
  | { kind: 'other'; line: string };

/** The payload arrives as a JSON string; anything else is not a capture line. */
export function captureLineText(payload: unknown): string | null {
  return typeof payload === 'string' ? payload.trim() : null;
}

/** {startedAtMs} for a "STATUS recording" line (the time is optional), else null. */
export function parseRecordingLine(line: string): { startedAtMs: number | null } | null {
  const m = /^STATUS recording(?:\s+(\S+))?$/.exec(line.trim());
  if (!m) return null;
  if (m[1] === undefined) return { startedAtMs: null };
  const n = Number(m[1]);
  return { startedAtMs: /^\d+$/.test(m[1]) && Number.isFinite(n) ? n : null };
}

export function parseCaptureLine(raw: string): CaptureLine {
  const line = raw.trim();
  const rec = parseRecordingLine(line);
  if (rec) return { kind: 'recording', startedAtMs: rec.startedAtMs };
  if (line === 'STATUS paused') return { kind: 'paused' };
  if (line === 'STATUS resumed') return { kind: 'resumed' };
  let m = /^STATUS (processing|stopped)\s+(.+)$/.exec(line);
  if (m) {
    const path = m[2].trim();
    return { kind: m[1] as 'processing' | 'stopped', path, family: familyOfPath(path) };
  }
  m = /^TERMINATED(?:\s+(-?\d+))?$/.exec(line);
  if (m) return { kind: 'terminated', code: m[1] === undefined ? -1 : Number(m[1]) };
  m = /^ERROR\s+(\S+)(?:\s+(.*))?$/.exec(line);
  if (m) return { kind: 'error', code: m[1], detail: (m[2] ?? '').trim() };
  return { kind: 'other', line };
}
