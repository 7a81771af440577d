// The summary as cards: points grouped by block, in the layout's order or the note's own.
import type { NotePointRow, SessionRow } from '../api/types';

export interface PointView {
  id: string;
  blockKey: string;
  text: string;
  source: 'ai' | 'manual';
  status: string | null;
  level: number;
  originalAiText: string | null;
  transcriptSegmentIds: string[];
  /** Only for points made up from the note body, which are not stored. */
  citationIndex: number | null;
  createdAt: string | null;
  doneAt: string | null;
  persisted: boolean;
  flagged: boolean;
}

export interface Section {
  key: string;
  title: string;
  points: PointView[];
}

export const DEFAULT_SECTION_KEYS = ['keyThemes', 'emotionalState', 'agreements', 'risks', 'nextSessionPlan'] as const;
export type DefaultSectionKey = (typeof DEFAULT_SECTION_KEYS)[number];

export function pointView(row: NotePointRow): PointView {
  const ids = Array.isArray(row.transcript_segment_ids) ? row.transcript_segment_ids.filter((x): x is string => typeof x === 'string') : [];
  return {
    id: row.id,
    blockKey: row.block_key,
    text: row.text,
    source: row.source === 'manual' ? 'manual' : 'ai',
    status: row.status,
    level: row.level ?? 0,
    originalAiText: row.original_ai_text,
    transcriptSegmentIds: ids,
    citationIndex: null,
    createdAt: row.created_at,
    doneAt: row.done_at,
    persisted: true,
    flagged: row.nli_status === 'ungrounded',
  };
}

const LABEL = /^(plan|interventions|risks|observations|themes|план|интервенции|риски|наблюдения|темы)\s*:\s*/i;
const PLAN = ['план', 'домаш', 'следующ', 'недел', 'задач', 'homework', 'agreement', 'next', 'plan', 'week'];
const RISK = ['риск', 'паник', 'алког', 'монитор', 'тревог', 'risk', 'panic', 'alcohol', 'monitor', 'concern', 'anxiety'];

export function notePieces(body: string): string[] {
  return body
    .split(/\n+|(?<=[.!?])\s+/)
    .map((p) => p.replace(/^[\s•*-]+/, '').replace(LABEL, '').trim())
    .filter(Boolean);
}

/** The five default sections made up from the note text when nothing is stored. */
export function sectionsFromNoteBody(body: string): Record<DefaultSectionKey, string[]> {
  const pieces = notePieces(body);
  const has = (p: string, words: string[]) => words.some((w) => p.toLowerCase().includes(w));
  const plan = pieces.filter((p) => has(p, PLAN)).slice(0, 3);
  return {
    keyThemes: pieces.slice(0, 3),
    emotionalState: pieces.slice(3, 6),
    agreements: plan,
    risks: pieces.filter((p) => has(p, RISK)).slice(0, 3),
    nextSessionPlan: plan.length ? plan : pieces.slice(-3),
  };
}

export interface BuildInput {
  points: readonly NotePointRow[];
  layoutKeys: readonly { key: string; title: string }[];
  blockSet: unknown;
  noteBody: string;
  turnCount: number;
  defaultTitles: Record<DefaultSectionKey, string>;
}

export function buildSections(input: BuildInput): Section[] {
  const live = input.points.filter((p) => !p.deleted_at).map(pointView);
  const byKey = new Map<string, PointView[]>();
  for (const p of live) byKey.set(p.blockKey, [...(byKey.get(p.blockKey) ?? []), p]);
  const titled = (key: string, title: string): Section => ({ key, title, points: byKey.get(key) ?? [] });
  if (input.layoutKeys.length) return input.layoutKeys.map((l) => titled(l.key, l.title));
  if (live.length === 0) {
    const made = sectionsFromNoteBody(input.noteBody);
    return DEFAULT_SECTION_KEYS.map((key) => ({
      key,
      title: input.defaultTitles[key],
      points: made[key].map((text, n) => ({
        id: `${key}-body-${n}`,
        blockKey: key,
        text,
        source: 'ai' as const,
        status: 'accepted',
        level: 0,
        originalAiText: null,
        transcriptSegmentIds: [],
        // Made up from the note body: no turn of the recording backs these, so none is cited.
        citationIndex: null,
        createdAt: null,
        doneAt: null,
        persisted: false,
        flagged: false,
      })),
    }));
  }
  const fromSet = Array.isArray(input.blockSet)
    ? (input.blockSet as unknown[])
        .filter((b): b is { block_key: string; heading: string } => !!b && typeof b === 'object' && typeof (b as { block_key?: unknown }).block_key === 'string' && !!(b as { block_key: string }).block_key && typeof (b as { heading?: unknown }).heading === 'string' && !!(b as { heading: string }).heading)
        .map((b) => titled(b.block_key, b.heading))
    : [];
  const sections = fromSet.length ? fromSet : DEFAULT_SECTION_KEYS.map((k) => titled(k, input.defaultTitles[k]));
  const shown = new Set(sections.map((s) => s.key));
  for (const key of byKey.keys()) {
    if (shown.has(key)) continue;
    sections.push(titled(key, (input.defaultTitles as Record<string, string>)[key] ?? key));
    shown.add(key);
  }
  return sections;
}

// ---- status predicates ----

export const PROCESSING = ['uploading', 'ready_for_transcription', 'transcribing'];

export function isProcessing(s: Pick<SessionRow, 'status'>): boolean {
  return PROCESSING.includes(s.status ?? '');
}
export function justTranscribed(s: Pick<SessionRow, 'status' | 'note_status' | 'transcribed_at'>, now: number): boolean {
  if (s.status !== 'ready' || s.note_status !== null || !s.transcribed_at) return false;
  const at = Date.parse(s.transcribed_at);
  return Number.isFinite(at) && now - at < 120_000;
}
export function isBusy(s: Pick<SessionRow, 'status' | 'note_status' | 'transcribed_at'>, now: number): boolean {
  return isProcessing(s) || s.note_status === 'generating' || justTranscribed(s, now);
}
export function isFailed(s: Pick<SessionRow, 'status'>): boolean {
  return s.status === 'failed' || s.status === 'failed_terminal';
}

// ---- title ----

const TITLE_KEYS = ['keyThemes', 'context', 'emotionalState', 'affect', 'agreements', 'nextSessionPlan', 'nextPlan', 'risks'];

function usable(text: string): string | null {
  if (/^\s*#/.test(text)) return null;
  const t = text
    .replace(/\*\*/g, '')
    .replace(/^\s*[-•*]\s*/, '')
    .replace(/\s*\((?:source|источник):[^)]*\)\s*$/i, '')
    .replace(/\s+/g, ' ')
    .trim();
  return t.length >= 12 ? t : null;
}

export function shorten(text: string, max = 78): string {
  if (text.length <= max) return text;
  const cut = text.slice(0, max);
  const at = cut.lastIndexOf(' ');
  return `${(at > 0 ? cut.slice(0, at) : cut).replace(/[\s,;:.-]+$/, '')}…`;
}

/** A title from the summary's first usable point, else the first usable turn; null when none. */
export function derivedTitle(sections: readonly Section[], turnTexts: readonly string[]): string | null {
  const candidates = [...TITLE_KEYS.map((k) => sections.find((s) => s.key === k)?.points[0]?.text).filter((t): t is string => !!t), ...turnTexts];
  for (const c of candidates) {
    const u = usable(c);
    if (!u) continue;
    const sentence = (u.split(/(?<=[.!?])\s/)[0] ?? u).replace(/[.!?…]+$/, '');
    return shorten(sentence);
  }
  return null;
}

/** "≈ low–high sec" for the banner while the summary is rebuilt from d seconds of audio. */
export function rebuildEstimate(durationSeconds: number): { low: number; high: number } {
  const round5 = (v: number) => Math.round(v / 5) * 5;
  const r = 18 + 0.35 * (durationSeconds / 60);
  const low = Math.min(Math.max(round5(r), 15), 180);
  const high = Math.min(240, Math.max(low + 5, round5(1.5 * r)));
  return { low, high };
}
