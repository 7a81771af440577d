// The portrait structure: read leniently from the service (snake case), held in camel case, written back.

export type PointLevel = 'deep' | 'intermediate' | 'risk' | 'resource' | null;

export interface PortraitPoint {
  id: string;
  text: string;
  citations: string[];
  edited: boolean;
  updatedAt: string;
  level: PointLevel;
  createdInSessionId: string | null;
  lastSeenAt: string | null;
}

export interface PortraitSection {
  id: string;
  type: string;
  blockKey?: string;
  heading: string;
  updatedAt: string;
  width: 'half' | 'full';
  deletedTexts?: string[];
  points: PortraitPoint[];
}

export interface PortraitSegment {
  file: string;
  kind: string;
  text: string;
  sessionId: string | null;
  speakerRole: string | null;
  startSeconds: number | null;
}

export interface PortraitStructure {
  version: 1;
  sections: PortraitSection[];
  segments: Record<string, PortraitSegment>;
}

export const DELETED_TEXTS_KEPT = 50;
const LEVELS = new Set(['deep', 'intermediate', 'risk', 'resource']);

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => !!v && typeof v === 'object' && !Array.isArray(v);
const str = (v: unknown): string => (typeof v === 'string' ? v : '');
const strOrNull = (v: unknown): string | null => (typeof v === 'string' ? v : null);
const numOrNull = (v: unknown): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);

/** The section id of a block key: "sec_" and the key with every run of non-alphanumerics as "_". */
export function sectionIdOf(blockKey: string): string {
  return `sec_${blockKey.replace(/[^a-zA-Z0-9]+/g, '_')}`;
}

function readPoint(raw: unknown, si: number, pi: number): PortraitPoint {
  const p = isObj(raw) ? raw : {};
  const level = str(p.level);
  return {
    id: str(p.id) || `legacy-point-${si}-${pi}`,
    text: str(p.text),
    citations: Array.isArray(p.citations) ? p.citations.filter((c): c is string => typeof c === 'string') : [],
    edited: p.edited === true,
    updatedAt: str(p.updated_at ?? p.updatedAt),
    level: LEVELS.has(level) ? (level as PointLevel) : null,
    createdInSessionId: strOrNull(p.created_in_session_id ?? p.createdInSessionId),
    lastSeenAt: strOrNull(p.last_seen_at ?? p.lastSeenAt),
  };
}

export function readSegment(raw: unknown): PortraitSegment {
  const s = isObj(raw) ? raw : {};
  return {
    file: str(s.file),
    kind: str(s.kind),
    text: str(s.text),
    sessionId: strOrNull(s.session_id ?? s.sessionId),
    speakerRole: strOrNull(s.speaker_role ?? s.speakerRole),
    startSeconds: numOrNull(s.start_seconds ?? s.startSeconds),
  };
}

/** A structure from any stored form (object or JSON text); null without a non-empty section list. */
export function parseStructure(raw: unknown): PortraitStructure | null {
  let v = raw;
  if (typeof v === 'string') {
    try {
      v = JSON.parse(v) as unknown;
    } catch {
      return null;
    }
  }
  if (!isObj(v) || !Array.isArray(v.sections) || v.sections.length === 0) return null;
  const sections = v.sections.map((rawSection, si): PortraitSection => {
    const s = isObj(rawSection) ? rawSection : {};
    const blockKey = str(s.block_key ?? s.blockKey);
    const deleted = s.deleted_texts ?? s.deletedTexts;
    return {
      id: str(s.id) || `legacy-section-${si}`,
      type: str(s.type) || 'basic',
      ...(blockKey ? { blockKey } : {}),
      heading: str(s.heading),
      updatedAt: str(s.updated_at ?? s.updatedAt),
      width: s.width === 'half' ? 'half' : 'full',
      ...(Array.isArray(deleted) ? { deletedTexts: deleted.filter((t): t is string => typeof t === 'string').slice(-DELETED_TEXTS_KEPT) } : {}),
      points: Array.isArray(s.points) ? s.points.map((p, pi) => readPoint(p, si, pi)) : [],
    };
  });
  const segments: Record<string, PortraitSegment> = {};
  if (isObj(v.segments)) for (const [id, seg] of Object.entries(v.segments)) segments[id] = readSegment(seg);
  return { version: 1, sections, segments };
}

/** The service's snake-case form. */
export function serializeStructure(s: PortraitStructure): Obj {
  return {
    version: 1,
    sections: s.sections.map((sec) => ({
      id: sec.id,
      type: sec.type,
      ...(sec.blockKey ? { block_key: sec.blockKey } : {}),
      heading: sec.heading,
      updated_at: sec.updatedAt,
      width: sec.width,
      ...(sec.deletedTexts ? { deleted_texts: sec.deletedTexts.slice(-DELETED_TEXTS_KEPT) } : {}),
      points: sec.points.map((p) => ({
        id: p.id,
        text: p.text,
        citations: p.citations,
        edited: p.edited,
        updated_at: p.updatedAt,
        level: p.level,
        created_in_session_id: p.createdInSessionId,
        last_seen_at: p.lastSeenAt,
      })),
    })),
    segments: Object.fromEntries(
      Object.entries(s.segments).map(([id, g]) => [
        id,
        { file: g.file, kind: g.kind, text: g.text, session_id: g.sessionId, speaker_role: g.speakerRole, start_seconds: g.startSeconds },
      ]),
    ),
  };
}

/** Keeps the old structure's identity when nothing in it changed. */
export function sameStructure(a: PortraitStructure | null, b: PortraitStructure | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  return JSON.stringify(serializeStructure(a)) === JSON.stringify(serializeStructure(b));
}
