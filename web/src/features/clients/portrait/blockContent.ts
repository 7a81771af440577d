// Stored block content <-> the portrait structure: reading it, rating it, and merging a new structure in.
import { parseStructure, sectionIdOf, type PortraitStructure } from './structure';

export interface BlockContentRow {
  client_id: string;
  block_key: string;
  methodology_id: string | null;
  points: unknown[];
  block_source: 'generated' | 'manual';
  source_ids: unknown[];
  generated_at: string | null;
  updated_at: string | null;
  faithfulness_score: number | null;
  quality_score: number | null;
}

export interface SegmentRow {
  client_id: string;
  segment_id: string;
  file: string | null;
  kind: string | null;
  text: string | null;
  session_id: string | null;
  speaker_role: string | null;
  start_seconds: number | null;
}

export interface BlockContent {
  blocks: BlockContentRow[];
  segments: SegmentRow[];
}

export interface BlockQuality {
  faithfulness: number | null;
  quality: number | null;
  combined: number | null;
}

const inScope = (methodologyId: string | null, methodIds: readonly string[]) => methodologyId === null || methodIds.includes(methodologyId);

export function blockQuality(content: BlockContent, methodIds: readonly string[]): Record<string, BlockQuality> {
  const out: Record<string, BlockQuality> = {};
  for (const b of content.blocks) {
    if (!inScope(b.methodology_id, methodIds)) continue;
    const present = [b.faithfulness_score, b.quality_score].filter((v): v is number => typeof v === 'number');
    out[b.block_key] = { faithfulness: b.faithfulness_score, quality: b.quality_score, combined: present.length ? Math.min(...present) : null };
  }
  return out;
}

export function structureFromBlockContent(content: BlockContent, methodIds: readonly string[]): PortraitStructure | null {
  const sections = content.blocks
    .filter((b) => inScope(b.methodology_id, methodIds))
    .map((b) => ({ id: sectionIdOf(b.block_key), type: 'block', block_key: b.block_key, heading: '', updated_at: b.updated_at ?? '', width: 'full', points: b.points }));
  const segments = Object.fromEntries(
    content.segments.map((s) => [
      s.segment_id,
      { file: s.file ?? '', kind: s.kind ?? '', text: s.text ?? '', session_id: s.session_id, speaker_role: s.speaker_role, start_seconds: s.start_seconds },
    ]),
  );
  return parseStructure({ version: 1, sections, segments });
}

const hasEdit = (points: readonly unknown[]) => points.some((p) => !!p && typeof p === 'object' && (p as { edited?: unknown }).edited === true);
const isManual = (b: BlockContentRow) => b.block_source === 'manual' || hasEdit(b.points);

export interface MergeOptions {
  clientId: string;
  primaryMethodId: string | null;
  /** Method slug -> id; method keys of unknown slugs are skipped. */
  methodIds: Readonly<Record<string, string>>;
  keepManual: boolean;
  now: string;
}

/** The block content after writing a structure in; manual work stays unless told otherwise. */
export function mergeStructureIntoBlockContent(content: BlockContent, structure: PortraitStructure, opts: MergeOptions): BlockContent {
  const incoming: { key: string; methodologyId: string | null; points: unknown[] }[] = [];
  const namedMethods = new Set<string>();
  for (const s of structure.sections) {
    if (!s.blockKey) continue;
    const points = s.points.map((p) => ({
      id: p.id,
      text: p.text,
      citations: p.citations,
      edited: p.edited,
      updated_at: p.updatedAt,
      level: p.level,
      created_in_session_id: p.createdInSessionId,
      last_seen_at: p.lastSeenAt,
    }));
    const colon = s.blockKey.indexOf(':');
    if (colon < 0) {
      incoming.push({ key: s.blockKey, methodologyId: null, points });
      continue;
    }
    const id = opts.methodIds[s.blockKey.slice(0, colon)];
    if (!id) continue;
    namedMethods.add(id);
    incoming.push({ key: s.blockKey, methodologyId: id, points });
  }
  const incomingKeys = new Set(incoming.map((i) => i.key));
  const blocks = content.blocks.filter((b) => {
    if (b.methodology_id === null) return true;
    if (b.methodology_id !== opts.primaryMethodId && !namedMethods.has(b.methodology_id)) return true;
    return incomingKeys.has(b.block_key) || (opts.keepManual && isManual(b));
  });
  for (const inc of incoming) {
    const i = blocks.findIndex((b) => b.block_key === inc.key && b.methodology_id === inc.methodologyId);
    const old = i >= 0 ? blocks[i] : null;
    if (old && opts.keepManual && isManual(old) && !hasEdit(inc.points)) continue;
    const written: BlockContentRow = {
      ...(old ?? { source_ids: [], generated_at: null, faithfulness_score: null, quality_score: null }),
      client_id: opts.clientId,
      block_key: inc.key,
      methodology_id: inc.methodologyId,
      points: inc.points,
      block_source: hasEdit(inc.points) ? 'manual' : 'generated',
      updated_at: opts.now,
    };
    if (i >= 0) blocks[i] = written;
    else blocks.push(written);
  }
  const segments = [...content.segments];
  for (const [id, seg] of Object.entries(structure.segments)) {
    if (!seg.text.trim()) continue;
    const i = segments.findIndex((s) => s.segment_id === id);
    const old = i >= 0 ? segments[i] : null;
    const next: SegmentRow = {
      client_id: opts.clientId,
      segment_id: id,
      file: seg.file,
      kind: seg.kind,
      text: seg.text,
      session_id: seg.sessionId ?? old?.session_id ?? null,
      speaker_role: seg.speakerRole ?? old?.speaker_role ?? null,
      start_seconds: seg.startSeconds ?? old?.start_seconds ?? null,
    };
    if (i >= 0) segments[i] = next;
    else segments.push(next);
  }
  return { blocks, segments };
}

