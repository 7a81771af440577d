// How one newly finished note is told: a toast when the therapist is looking at the main window,
// a system notification otherwise; the assistant's toast may carry the note's agreement and plan
// counts, at most once a day per client.
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { formatPlural, type PluralForms } from '@/i18n';
import { readJson, readLocal, writeLocal } from '@/lib/storage';
import { assistantHostsToasts } from '@/lib/toast';
import { todayKey } from '@/features/schedule';
import {
  isEnabled,
  notifySystem,
  showNoteReadyToast,
  wasNotified,
  type NoteReadyTexts,
  type ToastDetails,
} from './noteReady';
import type { SessionRow } from './poller';

export const READY_STRIPS_KEY = 'vantor:vaxo-ready-strips';
/** The assistant's suggestions switch: "-1" means off. */
export const NUDGES_KEY = 'vantor:vaxo-nudges';

export type StripOutcome = 'off' | 'failed' | 'held' | 'over_budget' | 'shown';
export interface ReadyCounts {
  agreements: number;
  topics: number;
}
export type AttentionAnswer = 'granted' | 'deferred' | 'dropped';

/** The part of the assistant's attention budget the ready strip needs. */
export interface AttentionBudget {
  ask(kind: 'ready_counts'): AttentionAnswer;
  /** Hands back a grant that was not used. */
  release(kind: 'ready_counts'): void;
}

export interface CachedClient {
  id: string;
  name: string;
}

export interface StripDeps {
  flag(name: string): boolean;
  nudgesOn(): boolean;
  /** The client from the cached client list, or null when it is not there. */
  cachedClient(id: string): Promise<CachedClient | null>;
  /** The note's live agreement and plan points, or null when the read fails. */
  readCounts(sessionId: string): Promise<ReadyCounts | null>;
  budget: AttentionBudget;
  now(): number;
}

export type AnnounceTexts = NoteReadyTexts & { readyAgreements: PluralForms; readyTopics: PluralForms };

export interface AnnounceDeps extends StripDeps {
  /** The main window is focused, visible and not minimized. */
  windowActive(): Promise<boolean>;
  texts(): AnnounceTexts;
  locale(): string;
  open(sessionId: string): void;
}

export function nudgesOn(): boolean {
  return readLocal(NUDGES_KEY) !== '-1';
}

/**
 * Until the assistant brings its own budget: a switched-off budget grants everything; a switched-on
 * one that is not there to ask keeps the strip back.
 */
export function fallbackBudget(flag: (name: string) => boolean): AttentionBudget {
  return {
    ask: () => (flag('vantor-ask') && flag('vantor-vaxo-attention') ? 'deferred' : 'granted'),
    release: () => undefined,
  };
}

/** The session's points (not deleted) in the agreements and next-plan blocks; null when the read fails. */
export async function readReadyCounts(sb: SupabaseClient, sessionId: string): Promise<ReadyCounts | null> {
  const { data, error } = await sb
    .from('note_points_live')
    .select('id, block_key')
    .eq('session_id', sessionId)
    .in('block_key', ['agreements', 'nextPlan'])
    .is('deleted_at', null);
  if (error || !Array.isArray(data)) return null;
  const rows = data as Array<{ block_key?: unknown }>;
  return {
    agreements: rows.filter((r) => r.block_key === 'agreements').length,
    topics: rows.filter((r) => r.block_key === 'nextPlan').length,
  };
}

/** Today's strips by client; older days are dropped. */
function stripsToday(today: string): Record<string, string> {
  const raw = readJson<Record<string, unknown>>(READY_STRIPS_KEY);
  const out: Record<string, string> = {};
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return out;
  for (const [k, v] of Object.entries(raw)) if (v === today) out[k] = today;
  return out;
}

export async function readyStrip(row: SessionRow, client: CachedClient | null, deps: StripDeps): Promise<{ outcome: StripOutcome; counts?: ReadyCounts }> {
  const on = deps.flag('vantor-ask') && deps.flag('vantor-vaxo-ready-counts') && deps.nudgesOn() && !!row.client_id && client?.id === row.client_id;
  if (!on) return { outcome: 'off' };
  const done = (outcome: StripOutcome, counts?: ReadyCounts) => {
    track('vaxo_ready_strip', { outcome });
    return { outcome, counts };
  };
  const counts = await deps.readCounts(row.id).catch(() => null);
  if (!counts) return done('failed');
  if (deps.budget.ask('ready_counts') !== 'granted') return done('held');
  const today = todayKey(deps.now());
  const strips = stripsToday(today);
  if (strips[row.client_id!] === today) {
    deps.budget.release('ready_counts');
    return done('over_budget');
  }
  strips[row.client_id!] = today;
  writeLocal(READY_STRIPS_KEY, JSON.stringify(strips));
  return done('shown', counts);
}

export function countsText(counts: ReadyCounts, texts: AnnounceTexts, locale: string): string | undefined {
  const parts = [
    counts.agreements > 0 ? formatPlural(locale, counts.agreements, texts.readyAgreements) : '',
    counts.topics > 0 ? formatPlural(locale, counts.topics, texts.readyTopics) : '',
  ].filter(Boolean);
  return parts.length > 0 ? parts.join(' · ') : undefined;
}

/** "15 Dec" for a session day "2026-12-15"; undefined when there is no day. */
export function dayText(sessionDate: string | null, locale: string): string | undefined {
  const m = sessionDate ? /^(\d{4})-(\d{2})-(\d{2})/.exec(sessionDate) : null;
  if (!m) return undefined;
  const at = Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  try {
    return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', timeZone: 'UTC' }).format(at);
  } catch {
    return undefined;
  }
}

export async function announceReady(row: SessionRow, deps: AnnounceDeps): Promise<void> {
  const ref = { sessionId: row.id, telemetrySessionId: row.telemetry_session_id ?? '' };
  const texts = deps.texts();
  const active = await deps.windowActive().catch(() => false);
  if (!active) {
    await notifySystem(ref, texts);
    return;
  }
  const details: ToastDetails = {};
  if (assistantHostsToasts()) {
    const locale = deps.locale();
    const client = row.client_id ? await deps.cachedClient(row.client_id).catch(() => null) : null;
    if (client?.name) details.clientName = client.name;
    details.dayText = dayText(row.session_date, locale);
    if (isEnabled() && !wasNotified(row.id)) {
      const strip = await readyStrip(row, client, deps);
      if (strip.counts) details.countsText = countsText(strip.counts, texts, locale);
    }
  }
  showNoteReadyToast(ref, deps.open, texts, details);
}
