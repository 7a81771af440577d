// The therapist's edits of a portrait structure; each returns a new structure.
import { DELETED_TEXTS_KEPT, type PortraitPoint, type PortraitSection, type PortraitStructure } from './structure';
import type { MethodologyRow } from '../api/pageData';
import { METHOD_SLUGS } from './catalog';

const withSection = (s: PortraitStructure, sectionId: string, fn: (sec: PortraitSection) => PortraitSection): PortraitStructure => ({
  ...s,
  sections: s.sections.map((sec) => (sec.id === sectionId ? fn(sec) : sec)),
});

/** Clearing a point's text deletes it; its text joins the section's deleted texts (the last 50 kept). */
export function editPoint(s: PortraitStructure, sectionId: string, pointId: string, text: string, now: string): PortraitStructure {
  if (!text.trim()) return deletePoint(s, sectionId, pointId);
  return withSection(s, sectionId, (sec) => ({
    ...sec,
    points: sec.points.map((p) => (p.id === pointId ? { ...p, text, edited: true, updatedAt: now } : p)),
  }));
}

export function deletePoint(s: PortraitStructure, sectionId: string, pointId: string): PortraitStructure {
  return withSection(s, sectionId, (sec) => {
    const gone = sec.points.find((p) => p.id === pointId);
    if (!gone) return sec;
    return {
      ...sec,
      points: sec.points.filter((p) => p.id !== pointId),
      deletedTexts: [...(sec.deletedTexts ?? []), gone.text].slice(-DELETED_TEXTS_KEPT),
    };
  });
}

export function newPointId(): string {
  const uuid = typeof crypto !== 'undefined' && 'randomUUID' in crypto ? crypto.randomUUID() : `${Date.now()}_${Math.random().toString(36).slice(2)}`;
  return `pt_${uuid.replace(/-/g, '').slice(0, 8)}`;
}

/** Adds a point to a section, creating the section for a block that has none yet. */
export function addPoint(s: PortraitStructure, section: PortraitSection, text: string, now: string, id = newPointId()): PortraitStructure {
  const point: PortraitPoint = { id, text, citations: [], edited: true, updatedAt: now, level: null, createdInSessionId: null, lastSeenAt: null };
  if (!s.sections.some((x) => x.id === section.id)) return { ...s, sections: [...s.sections, { ...section, points: [point] }] };
  return withSection(s, section.id, (sec) => ({ ...sec, points: [...sec.points, point] }));
}

export function reinsertPoint(s: PortraitStructure, sectionId: string, point: PortraitPoint, index: number): PortraitStructure {
  return withSection(s, sectionId, (sec) => {
    const pts = sec.points.filter((p) => p.id !== point.id);
    const at = Math.max(0, Math.min(index, pts.length));
    return { ...sec, points: [...pts.slice(0, at), point, ...pts.slice(at)], deletedTexts: (sec.deletedTexts ?? []).slice(0, -1) };
  });
}

/** The portrait's method: the client's, the summary's, the first existing of override and default, else the first. */
export function chooseMethodSlug(
  client: { methodology_id: string | null; method_override: string | null },
  summary: { methodology_id: string | null; method_type: string | null } | null,
  profileDefault: string | null | undefined,
  methodologies: readonly MethodologyRow[],
): string {
  const slugOf = (id: string | null) => (id ? methodologies.find((m) => m.id === id)?.slug ?? null : null);
  const fromClient = slugOf(client.methodology_id);
  if (fromClient) return fromClient;
  const fromSummary = slugOf(summary?.methodology_id ?? null) ?? (summary?.method_type && METHOD_SLUGS.includes(summary.method_type) ? summary.method_type : null);
  if (fromSummary) return fromSummary;
  for (const candidate of [client.method_override, profileDefault]) {
    if (candidate && methodologies.some((m) => m.slug === candidate)) return candidate;
  }
  return methodologies[0]?.slug ?? 'cbt';
}

const MANUAL_METHOD_TYPES = ['cbt', 'dbt', 'act', 'emdr', 'psychodynamic', 'gestalt'];

export function manualMethodType(slug: string): string {
  return MANUAL_METHOD_TYPES.includes(slug) ? slug : 'other';
}
