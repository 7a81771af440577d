// The assistant's schedule edits: each is computed against freshly loaded data and sent through the
// schedule's atomic write path, so a list of writes lands whole or is unwound.
import type { SupabaseClient } from '@supabase/supabase-js';
import { loadSchedule, sendSteps } from '@/features/schedule';
import { writeCache } from '@/features/schedule';
import { type DateKey, addDays, deviceTimeZone } from '@/features/schedule';
import { scheduleMutations as M } from '@/features/schedule';
import { expand } from '@/features/schedule';
import { announceScheduleChangedHere } from '@/features/schedule';
import type { Occurrence, RepeatRule, ScheduleData } from '@/features/schedule';
import { localMinute, localToday } from './dates';

export const UPCOMING_DAYS = 120;
export const DEFAULT_DURATION_MIN = 50;

export type ScheduleResult = { ok: true; undo: () => Promise<boolean> } | { ok: false; reason: 'failed' | 'gone' };

export interface ScheduleDeps {
  cloud: SupabaseClient;
  userId: string;
  now: () => number;
  newId?: () => string;
  timeZone?: string;
  /** Reloads the assistant's schedule snapshot after a change. */
  reloadSnapshot?: () => void;
  /** Keeps the schedule cache of the desktop shell in step. */
  useCache?: boolean;
}

function mutationContext(deps: ScheduleDeps): M.MutationContext {
  return { nowMs: deps.now, newId: deps.newId ?? (() => crypto.randomUUID()), timeZone: deps.timeZone ?? deviceTimeZone() };
}

/** Sends one change; the schedule views hear about it either way. */
async function apply(deps: ScheduleDeps, m: M.Mutation, settings: Awaited<ReturnType<typeof loadSchedule>>['settings']): Promise<boolean> {
  try {
    await sendSteps(deps.cloud, deps.userId, m.steps);
  } catch {
    announceScheduleChangedHere();
    return false;
  }
  if (deps.useCache) writeCache(deps.userId, m.next, settings);
  announceScheduleChangedHere();
  deps.reloadSnapshot?.();
  return true;
}

/** Undo of a change: the inverse computed against the data current at undo time. */
function undoOf(deps: ScheduleDeps, m: M.Mutation): () => Promise<boolean> {
  return async () => {
    let loaded;
    try {
      loaded = await loadSchedule(deps.cloud, deps.userId);
    } catch {
      return false;
    }
    const back = m.undo ? m.undo(loaded.data) : { next: loaded.data, steps: [...m.steps].reverse().map((s) => ({ write: s.undo, undo: s.write })) };
    return apply(deps, back, loaded.settings);
  };
}

export function upcomingAppointments(data: ScheduleData, clientId: string, now: number, dateKey: DateKey | null = null): Occurrence[] {
  const today = localToday(now);
  const minute = localMinute(now);
  const from = dateKey ?? today;
  const to = dateKey ?? addDays(today, UPCOMING_DAYS);
  return expand(data, from, to)
    .filter((o) => o.kind === 'appointment' && o.clientId === clientId && o.status !== 'declined' && !o.booking)
    .filter((o) => o.dateKey > today || (o.dateKey === today && o.startMin + o.durationMin >= minute))
    .sort((a, b) => (a.dateKey === b.dateKey ? a.startMin - b.startMin : a.dateKey < b.dateKey ? -1 : 1));
}

/** A weekly series from its first occurrence on, without an end. */
export const WEEKLY: RepeatRule = { kind: 'weekly', every: 1, unit: 'week', weekdays: [], end: 'never', count: null, untilDateKey: null };

export async function createAppointment(deps: ScheduleDeps, clientId: string, clientName: string, dateKey: DateKey, startMin: number, recurrence: RepeatRule | null = null): Promise<ScheduleResult> {
  let loaded;
  try {
    loaded = await loadSchedule(deps.cloud, deps.userId);
  } catch {
    return { ok: false, reason: 'failed' };
  }
  const model = loaded.data.appointments
    .filter((a) => a.clientId === clientId && a.kind === 'appointment')
    .sort((a, b) => b.createdAtMs - a.createdAtMs)[0];
  const m = M.create(
    loaded.data,
    {
      kind: 'appointment',
      clientId,
      clientName,
      dateKey,
      startMin,
      durationMin: model?.durationMin ?? loaded.settings.sessionDurationMin ?? DEFAULT_DURATION_MIN,
      mode: model?.mode ?? 'online',
      location: model?.mode === 'offline' ? model.location : null,
      videoLink: null,
      price: model?.price ?? null,
      recurrence,
    },
    mutationContext(deps),
  );
  const id = (m.steps[0].write as { series: { id: string } }).series.id;
  if (!(await apply(deps, m, loaded.settings))) return { ok: false, reason: 'failed' };
  return {
    ok: true,
    undo: async () => {
      const again = await loadSchedule(deps.cloud, deps.userId).catch(() => null);
      if (!again) return false;
      const cancel = M.remove(again.data, id, 'this', mutationContext(deps));
      return apply(deps, cancel, again.settings);
    },
  };
}

/** The instance as it stands now, or null when it changed or went away. */
function findAgain(data: ScheduleData, instance: Occurrence): Occurrence | null {
  return expand(data, instance.dateKey, instance.dateKey).find((o) => o.instanceId === instance.instanceId) ?? null;
}

/** An edit of one occurrence, computed against the schedule as it is now. */
async function editOccurrence(
  deps: ScheduleDeps,
  instance: Occurrence,
  build: (data: ScheduleData, occ: Occurrence, ctx: M.MutationContext) => M.Mutation,
): Promise<ScheduleResult> {
  let loaded;
  try {
    loaded = await loadSchedule(deps.cloud, deps.userId);
  } catch {
    return { ok: false, reason: 'failed' };
  }
  const occ = findAgain(loaded.data, instance);
  if (!occ) return { ok: false, reason: 'gone' };
  const m = build(loaded.data, occ, mutationContext(deps));
  if (!(await apply(deps, m, loaded.settings))) return { ok: false, reason: 'failed' };
  return { ok: true, undo: undoOf(deps, m) };
}

export function moveAppointment(deps: ScheduleDeps, instance: Occurrence, dateKey: DateKey, startMin: number, scope: M.Scope): Promise<ScheduleResult> {
  return editOccurrence(deps, instance, (data, occ, ctx) => M.move(data, occ, dateKey, startMin, occ.recurring ? scope : 'this', ctx));
}

export function cancelAppointment(deps: ScheduleDeps, instance: Occurrence, scope: M.Scope): Promise<ScheduleResult> {
  return editOccurrence(deps, instance, (data, occ, ctx) => M.remove(data, occ.instanceId, occ.recurring ? scope : 'this', ctx));
}

/**
 * Removes a client's upcoming appointments (archiving); resolves to the way to put back exactly what
 * was removed.
 */
export async function clearUpcoming(deps: ScheduleDeps, clientId: string): Promise<() => Promise<boolean>> {
  const loaded = await loadSchedule(deps.cloud, deps.userId);
  const now = deps.now();
  const m = M.clearUpcomingForClient(loaded.data, clientId, localToday(now), now, mutationContext(deps).newId);
  if (m.steps.length === 0) return async () => true;
  if (!(await apply(deps, m, loaded.settings))) throw new Error('clear_failed');
  const back: M.Mutation = { next: loaded.data, steps: [...m.steps].reverse().map((s) => ({ write: s.undo, undo: s.write })) };
  return () => apply(deps, back, loaded.settings);
}
