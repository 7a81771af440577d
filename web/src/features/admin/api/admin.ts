// The two server functions behind the admin console.
import { callFunction } from '@/cloud/client';
import { AdminError } from '../lib/prompts';
import type { NoteBlock } from '../lib/blocks';
import type { PromptDefault } from '../lib/prompts';

export type AdminResult<T> = { ok: true; data: T } | { ok: false; error: AdminError };

async function call<T>(name: 'admin_prompts' | 'monitor_sessions', body: Record<string, unknown>): Promise<AdminResult<T>> {
  const r = await callFunction<T>(name, body);
  if (r.error) return { ok: false, error: new AdminError(r.error.code, r.error.message) };
  return { ok: true, data: r.data };
}

export const adminPrompts = <T = unknown>(action: string, fields: Record<string, unknown> = {}) =>
  call<T>('admin_prompts', { action, ...fields });

export interface Override {
  prompt_key: string;
  content: string;
  is_active: boolean;
  version: number | null;
}
export interface Setting {
  task_key: string;
  model: string | null;
  max_tokens: number | null;
  temperature: number | null;
  is_active: boolean;
}
export interface Route {
  jurisdiction: string;
  capability: string;
  provider: string | null;
  is_active: boolean;
}
export interface Catalog {
  defaults: PromptDefault[];
  overrides: Override[];
  note_methodologies: { slug: string; blocks: NoteBlock[] }[];
  note_blocks_default: NoteBlock[];
  note_block_set?: { is_active: boolean; blocks: NoteBlock[] } | null;
  settings: Setting[];
  tasks: string[];
  model_suggestions: string[];
  routing: Route[];
}
export interface HistoryEntry {
  id: string;
  changed_at: string | null;
  action: string;
  version: number | null;
  is_active: boolean;
  content: string | null;
}
export type PackStatus = 'draft' | 'reviewed' | 'signed';
export interface KnowledgePack {
  slug: string;
  status: PackStatus;
  pack: string;
  digest: string;
  signed_by: string | null;
  note: string | null;
  version: number | null;
}
export interface MonitorRow {
  id: string;
  status: string;
  age_seconds: number | null;
  stuck: boolean;
  transcription_retry_count?: number | null;
  failure_code?: string | null;
  note_attempts?: number | null;
  note_last_attempt_at?: string | null;
  monitoring_alerted_at?: string | null;
}
export interface MonitorList {
  in_flight: MonitorRow[];
  failed_at_risk: MonitorRow[];
  note_failed: MonitorRow[];
}
export interface LatencyWindow {
  days: number;
  stages: { stage: string; p50_s: number | null; p95_s: number | null; n: number | null }[];
}

/** The monitor's two reads, made together. */
export async function monitor(): Promise<AdminResult<{ list: MonitorList; windows: LatencyWindow[] }>> {
  const [list, lat] = await Promise.all([
    call<Partial<MonitorList>>('monitor_sessions', { action: 'list' }),
    call<{ windows?: LatencyWindow[] }>('monitor_sessions', { action: 'latencies' }),
  ]);
  if (!list.ok) return list;
  if (!lat.ok) return lat;
  return {
    ok: true,
    data: {
      list: { in_flight: list.data.in_flight ?? [], failed_at_risk: list.data.failed_at_risk ?? [], note_failed: list.data.note_failed ?? [] },
      windows: lat.data.windows ?? [],
    },
  };
}
