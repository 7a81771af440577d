// Transcript turns from the stored segments (or the plain body), runs of one speaker, the active turn.

export type SpeakerRole = 'therapist' | 'client';
export interface Turn {
  id: string;
  speaker: string;
  speakerRole: SpeakerRole | null;
  /** The speaker name the segment carried itself, if any. */
  ownName: boolean;
  startSeconds: number | null;
  text: string;
  timeLabel: string | null;
}

export interface TranscriptLike {
  id: string;
  segments?: unknown;
  body?: string | null;
}

export interface TurnLabels {
  therapist: string;
  client: string;
  turn: (index: number) => string;
}

const firstString = (o: Record<string, unknown>, keys: string[]) => {
  for (const k of keys) if (typeof o[k] === 'string') return o[k] as string;
  return null;
};

/** The text of a segment: the first string among text, content and transcript. */
export function segmentText(segment: unknown): string {
  if (!segment || typeof segment !== 'object') return '';
  return firstString(segment as Record<string, unknown>, ['text', 'content', 'transcript']) ?? '';
}

export function hasUsableSegments(segments: unknown): boolean {
  return Array.isArray(segments) && segments.some((s) => segmentText(s).trim() !== '');
}

export function timeLabel(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

export function roleOf(raw: string | null): SpeakerRole | null {
  if (!raw) return null;
  const r = raw.toLowerCase();
  if (r.includes('therapist') || r.includes('терап')) return 'therapist';
  if (r.includes('client') || r.includes('клиент')) return 'client';
  return null;
}

const SPEAKER_LINE = /^([^:]{2,40}):\s+(.+)$/s;

export function buildTurns(transcript: TranscriptLike | null, labels: TurnLabels): Turn[] {
  if (!transcript) return [];
  if (hasUsableSegments(transcript.segments)) {
    const out: Turn[] = [];
    (transcript.segments as unknown[]).forEach((seg, i) => {
      if (!seg || typeof seg !== 'object') return;
      const text = segmentText(seg).trim();
      if (!text) return;
      const o = seg as Record<string, unknown>;
      const raw = firstString(o, ['speaker', 'speaker_label', 'role']);
      const role = roleOf(raw);
      const name = typeof o.speaker_name === 'string' && o.speaker_name.trim() ? o.speaker_name.trim() : null;
      const start = [o.start, o.start_seconds, o.start_time].find((v) => typeof v === 'number' && Number.isFinite(v)) as number | undefined;
      out.push({
        id: typeof o.id === 'string' || typeof o.id === 'number' ? String(o.id) : `segment-${i}`,
        speaker: name ?? (role === 'therapist' ? labels.therapist : role === 'client' ? labels.client : (raw ?? '')),
        speakerRole: role,
        ownName: !!name,
        startSeconds: start ?? null,
        text,
        timeLabel: start === undefined ? null : timeLabel(start),
      });
    });
    return out;
  }
  const lines = (transcript.body ?? '').split(/\n+/).map((l) => l.trim()).filter(Boolean);
  return lines.map((line, i) => {
    const m = SPEAKER_LINE.exec(line);
    const role = m ? roleOf(m[1]) : null;
    return {
      id: `${transcript.id}-${i}`,
      speaker: m ? m[1].trim() : labels.turn(i + 1),
      speakerRole: role,
      ownName: false,
      startSeconds: null,
      text: m ? m[2].trim() : line,
      timeLabel: null,
    };
  });
}

/** The turn playing at `time`: the last timed turn starting at or before it, else the first turn. */
export function activeTurnAt(turns: readonly Turn[], time: number): Turn | null {
  const timed = turns.filter((t) => t.startSeconds !== null);
  let lo = 0;
  let hi = timed.length - 1;
  let found = -1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if ((timed[mid].startSeconds as number) <= time) {
      found = mid;
      lo = mid + 1;
    } else hi = mid - 1;
  }
  return found >= 0 ? timed[found] : (turns[0] ?? null);
}

export interface Run {
  key: string;
  role: SpeakerRole | null;
  label: string;
  turns: Turn[];
}

/** Consecutive turns of one role and shown label. */
export function groupRuns(turns: readonly Turn[], labels: { you: string; clientFirstName: string | null }): Run[] {
  const clientNamed = turns.some((t) => t.speakerRole === 'client' && t.ownName);
  const runs: Run[] = [];
  for (const t of turns) {
    const label =
      t.speakerRole === 'therapist' ? labels.you : t.speakerRole === 'client' && !clientNamed && labels.clientFirstName ? labels.clientFirstName : t.speaker;
    const last = runs[runs.length - 1];
    if (last && last.role === t.speakerRole && last.label === label) last.turns.push(t);
    else runs.push({ key: t.id, role: t.speakerRole, label, turns: [t] });
  }
  return runs;
}

/** The text split around every case-insensitive occurrence of `term`. */
export function highlightParts(text: string, term: string): { text: string; hit: boolean }[] {
  const q = term.trim().toLowerCase();
  if (!q) return [{ text, hit: false }];
  const lower = text.toLowerCase();
  const out: { text: string; hit: boolean }[] = [];
  let from = 0;
  for (let at = lower.indexOf(q); at >= 0; at = lower.indexOf(q, at + q.length)) {
    if (at > from) out.push({ text: text.slice(from, at), hit: false });
    out.push({ text: text.slice(at, at + q.length), hit: true });
    from = at + q.length;
  }
  if (from < text.length) out.push({ text: text.slice(from), hit: false });
  return out;
}

export function firstTurnContaining(turns: readonly Turn[], term: string): Turn | null {
  const q = term.trim().toLowerCase();
  if (!q) return null;
  return turns.find((t) => t.text.toLowerCase().includes(q)) ?? null;
}

export const PLAYBACK_RATES = [1, 1.25, 1.5, 2] as const;
export function nextRate(rate: number): number {
  const i = PLAYBACK_RATES.indexOf(rate as (typeof PLAYBACK_RATES)[number]);
  return PLAYBACK_RATES[(i + 1) % PLAYBACK_RATES.length];
}
