// Step 3 of the history import: clients made, each chosen session turned into one file and uploaded,
// oldest first, then followed until its analysis is ready.
import type { Group, SessionCandidate } from './grouping';
import type { AudioSource } from './grouping';

export type TransferState = 'wait' | 'upload' | 'note' | 'done' | 'failed';

export interface TransferSession {
  session: SessionCandidate;
  sessionId: string | null;
  state: TransferState;
}

export interface TransferRow {
  key: string;
  name: string;
  clientId: string | null;
  sessions: TransferSession[];
}

export const STATUS_POLL_MS = 3_000;

/** Chosen groups (main ones first, then the rest), their chosen sessions that are not duplicates, oldest first. */
export function planTransfer(
  groups: Group[],
  chosen: Set<string>,
  duplicates: Set<string>,
  rest: Set<string>,
  unnamed: (n: number) => string,
): TransferRow[] {
  const usable = groups.filter((g) => !g.skipped && !g.notSession);
  const ordered = [...usable.filter((g) => !rest.has(g.id)), ...usable.filter((g) => rest.has(g.id))];
  const rows: TransferRow[] = [];
  let unnamedCount = 0;
  for (const g of ordered) {
    const sessions = g.sessions.filter((s) => chosen.has(s.id) && !duplicates.has(s.id)).sort((a, b) => a.startMs - b.startMs);
    if (sessions.length === 0) continue;
    const name = g.name.trim() || unnamed(++unnamedCount);
    rows.push({ key: g.id, name, clientId: g.clientId, sessions: sessions.map((session) => ({ session, sessionId: null, state: 'wait' })) });
  }
  return rows;
}

export interface TransferDeps {
  createClient: (name: string) => Promise<string | null>;
  /** One file for the session's parts: a single part as it is, several merged. */
  sessionFile: (parts: AudioSource[]) => Promise<File>;
  upload: (req: { clientId: string; file: File; sessionDate: string; onSessionId: (id: string) => void }) => Promise<{ ok: boolean }>;
  /** Called once per uploaded session, in order. */
  onUploaded?: (sessionId: string, index: number) => void;
}

/** Runs the transfer; `changed` gets a fresh copy of the rows after every step. */
export async function runTransfer(rows: TransferRow[], deps: TransferDeps, changed: (rows: TransferRow[]) => void): Promise<void> {
  const publish = () => changed(rows.map((r) => ({ ...r, sessions: r.sessions.map((s) => ({ ...s })) })));
  let uploaded = 0;
  for (const row of rows) {
    if (!row.clientId) {
      row.clientId = await deps.createClient(row.name).catch(() => null);
      if (!row.clientId) {
        for (const s of row.sessions) s.state = 'failed';
        publish();
        continue;
      }
    }
    for (const s of row.sessions) {
      s.state = 'upload';
      publish();
      try {
        const file = await deps.sessionFile(s.session.parts);
        const r = await deps.upload({
          clientId: row.clientId,
          file,
          sessionDate: s.session.date,
          onSessionId: (id) => {
            s.sessionId = id;
          },
        });
        s.state = r.ok ? 'note' : 'failed';
        if (r.ok && s.sessionId) deps.onUploaded?.(s.sessionId, uploaded++);
      } catch {
        s.state = 'failed';
      }
      publish();
    }
  }
}

/** Applies the service's statuses to the sessions waiting for their analysis. */
export function applyStatuses(rows: TransferRow[], statuses: Map<string, string>): TransferRow[] {
  return rows.map((r) => ({
    ...r,
    sessions: r.sessions.map((s) => {
      if (s.state !== 'note' || !s.sessionId) return s;
      const st = statuses.get(s.sessionId);
      if (st === 'ready') return { ...s, state: 'done' };
      if (st === 'failed' || st === 'failed_terminal') return { ...s, state: 'failed' };
      return s;
    }),
  }));
}

export function rowState(row: TransferRow): TransferState {
  const states = row.sessions.map((s) => s.state);
  if (states.includes('upload')) return 'upload';
  if (states.every((s) => s === 'wait')) return 'wait';
  if (states.every((s) => s === 'done')) return 'done';
  if (states.every((s) => s === 'failed' || s === 'done') && states.includes('failed')) return 'failed';
  if (states.includes('note')) return 'note';
  return states.includes('wait') ? 'upload' : 'failed';
}
