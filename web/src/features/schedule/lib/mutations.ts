// Each change computes the next data at once plus the writes that bring the service there; every
// write carries the write that takes it back, so a list that fails half-way can be unwound.
import { type DateKey, addDays, daysBetween, deviceTimeZone } from './dates';
import { expand, mergePatch } from './recurrence';
import type { AppointmentStatus, Occurrence, Patch, RepeatRule, ScheduleData, Series, Split } from './types';

export type WriteOp =
  | { op: 'insert-appointment'; series: Series }
  | { op: 'update-appointment'; series: Series }
  | { op: 'set-appointment-deleted'; id: string; deletedAt: string | null }
  | { op: 'delete-appointment'; id: string }
  | { op: 'insert-split'; seriesId: string; split: Split; seq: number }
  | { op: 'delete-split'; id: string }
  | { op: 'upsert-override'; seriesId: string; dateKey: DateKey; patch: Patch; hidden: boolean }
  | { op: 'delete-override'; seriesId: string; dateKey: DateKey };

export interface WriteStep {
  write: WriteOp;
  undo: WriteOp;
}

export interface MutationContext {
  nowMs: () => number;
  newId: () => string;
  timeZone?: string;
}

export interface Mutation {
  next: ScheduleData;
  steps: WriteStep[];
  /** Builds the change that takes this one back, against the data current at that time. */
  undo?: (current: ScheduleData) => Mutation;
}

export type Scope = 'this' | 'all';

export type NewAppointment = Omit<Series, 'id' | 'status' | 'timeZone' | 'sessionId' | 'createdAtMs'>;

const clone = (d: ScheduleData): ScheduleData => ({
  appointments: [...d.appointments],
  seriesSplits: { ...d.seriesSplits },
  instanceOverrides: { ...d.instanceOverrides },
  instanceHidden: [...d.instanceHidden],
  hiddenSeriesIds: [...d.hiddenSeriesIds],
});

export function parseInstanceId(instanceId: string): { seriesId: string; dateKey: DateKey | null } {
  const at = instanceId.lastIndexOf('@');
  return at < 0 ? { seriesId: instanceId, dateKey: null } : { seriesId: instanceId.slice(0, at), dateKey: instanceId.slice(at + 1) };
}

function findSeries(data: ScheduleData, id: string): Series {
  const s = data.appointments.find((a) => a.id === id);
  if (!s) throw new Error('appointment_not_found');
  return s;
}

function replaceSeries(d: ScheduleData, s: Series): void {
  const i = d.appointments.findIndex((a) => a.id === s.id);
  if (i < 0) d.appointments.push(s);
  else d.appointments[i] = s;
}

const updateStep = (prev: Series, next: Series): WriteStep => ({
  write: { op: 'update-appointment', series: next },
  undo: { op: 'update-appointment', series: prev },
});

const isEmpty = (p: Patch | undefined) => !p || Object.keys(p).length === 0;

/** Sets an occurrence's override (patch and hidden flag), returning the write and its inverse. */
function setOverride(d: ScheduleData, instanceId: string, patch: Patch, hidden: boolean): WriteStep {
  const { seriesId, dateKey } = parseInstanceId(instanceId);
  const key = dateKey as DateKey;
  const prevPatch = d.instanceOverrides[instanceId];
  const prevHidden = d.instanceHidden.includes(instanceId);
  if (isEmpty(patch)) delete d.instanceOverrides[instanceId];
  else d.instanceOverrides[instanceId] = patch;
  d.instanceHidden = d.instanceHidden.filter((x) => x !== instanceId);
  if (hidden) d.instanceHidden.push(instanceId);
  const write: WriteOp =
    isEmpty(patch) && !hidden ? { op: 'delete-override', seriesId, dateKey: key } : { op: 'upsert-override', seriesId, dateKey: key, patch, hidden };
  const existed = !isEmpty(prevPatch) || prevHidden;
  const undo: WriteOp = existed
    ? { op: 'upsert-override', seriesId, dateKey: key, patch: prevPatch ?? {}, hidden: prevHidden }
    : { op: 'delete-override', seriesId, dateKey: key };
  return { write, undo };
}

function addSplit(d: ScheduleData, seriesId: string, split: Split, seq: number): WriteStep {
  d.seriesSplits[seriesId] = [...(d.seriesSplits[seriesId] ?? []), split];
  return { write: { op: 'insert-split', seriesId, split, seq }, undo: { op: 'delete-split', id: split.id } };
}

export function create(data: ScheduleData, form: NewAppointment, ctx: MutationContext): Mutation {
  const series: Series = {
    ...form,
    id: ctx.newId(),
    status: 'confirmed',
    timeZone: ctx.timeZone ?? deviceTimeZone(),
    sessionId: null,
    createdAtMs: ctx.nowMs(),
  };
  const next = clone(data);
  next.appointments.push(series);
  return { next, steps: [{ write: { op: 'insert-appointment', series }, undo: { op: 'delete-appointment', id: series.id } }] };
}

export interface EditOptions {
  scope: Scope;
  dateKey?: DateKey;
  rule?: RepeatRule | null;
}

export function edit(data: ScheduleData, instanceId: string, patch: Patch, options: EditOptions, ctx: MutationContext): Mutation {
  const { seriesId, dateKey } = parseInstanceId(instanceId);
  const prev = findSeries(data, seriesId);
  const next = clone(data);
  const steps: WriteStep[] = [];
  if (dateKey === null) {
    let s: Series = mergePatch({ ...prev }, patch) as Series;
    if (options.dateKey) s = { ...s, dateKey: options.dateKey };
    if (options.rule !== undefined) s = { ...s, recurrence: options.rule };
    replaceSeries(next, s);
    steps.push(updateStep(prev, s));
    return { next, steps };
  }
  if (options.rule !== undefined && options.rule !== null) {
    const s = { ...prev, recurrence: options.rule };
    replaceSeries(next, s);
    steps.push(updateStep(prev, s));
  }
  if (options.scope === 'all') {
    steps.push(addSplit(next, seriesId, { id: ctx.newId(), fromDateKey: dateKey, patch }, ctx.nowMs()));
  } else {
    const merged = { ...(data.instanceOverrides[instanceId] ?? {}), ...patch };
    steps.push(setOverride(next, instanceId, merged, data.instanceHidden.includes(instanceId)));
  }
  return { next, steps };
}

export function remove(data: ScheduleData, instanceId: string, scope: Scope, ctx: MutationContext): Mutation {
  const { seriesId, dateKey } = parseInstanceId(instanceId);
  const series = findSeries(data, seriesId);
  const next = clone(data);
  if (dateKey === null) {
    next.hiddenSeriesIds = [...next.hiddenSeriesIds.filter((x) => x !== seriesId), seriesId];
    const at = new Date(ctx.nowMs()).toISOString();
    return {
      next,
      steps: [{ write: { op: 'set-appointment-deleted', id: seriesId, deletedAt: at }, undo: { op: 'set-appointment-deleted', id: seriesId, deletedAt: null } }],
      undo: (current) => {
        const back = clone(current);
        back.hiddenSeriesIds = back.hiddenSeriesIds.filter((x) => x !== seriesId);
        if (!back.appointments.some((a) => a.id === seriesId)) back.appointments.push(series);
        return {
          next: back,
          steps: [{ write: { op: 'set-appointment-deleted', id: seriesId, deletedAt: null }, undo: { op: 'set-appointment-deleted', id: seriesId, deletedAt: at } }],
        };
      },
    };
  }
  if (scope === 'all') {
    const split: Split = { id: ctx.newId(), fromDateKey: dateKey, deleted: true };
    const step = addSplit(next, seriesId, split, ctx.nowMs());
    return {
      next,
      steps: [step],
      undo: (current) => {
        const back = clone(current);
        const list = back.seriesSplits[seriesId] ?? [];
        const last = [...list].reverse().find((s) => s.deleted && s.fromDateKey === dateKey);
        if (!last) return { next: back, steps: [] };
        back.seriesSplits[seriesId] = list.filter((s) => s !== last);
        return { next: back, steps: [{ write: { op: 'delete-split', id: last.id }, undo: { op: 'insert-split', seriesId, split: last, seq: ctx.nowMs() } }] };
      },
    };
  }
  const patch = data.instanceOverrides[instanceId] ?? {};
  const step = setOverride(next, instanceId, patch, true);
  return {
    next,
    steps: [step],
    undo: (current) => {
      const back = clone(current);
      return { next: back, steps: [setOverride(back, instanceId, current.instanceOverrides[instanceId] ?? {}, false)] };
    },
  };
}

function shiftRule(rule: RepeatRule, days: number): RepeatRule {
  return rule.end === 'on' && rule.untilDateKey ? { ...rule, untilDateKey: addDays(rule.untilDateKey, days) } : rule;
}

export function move(data: ScheduleData, occ: Occurrence, dateKey: DateKey, startMin: number, scope: Scope, ctx: MutationContext): Mutation {
  const prev = findSeries(data, occ.seriesId);
  if (!occ.recurring) {
    const m = edit(data, occ.instanceId, { startMin }, { scope: 'this', dateKey }, ctx);
    return { ...m, undo: (current) => withSeries(current, prev) };
  }
  if (scope === 'all') {
    const diff = daysBetween(occ.dateKey, dateKey);
    const rule = prev.recurrence as RepeatRule;
    let s: Series;
    if (rule.kind === 'custom' && rule.unit === 'week' && rule.weekdays.length > 0) {
      s = { ...prev, startMin, recurrence: { ...rule, weekdays: rule.weekdays.map((w) => (((w + diff) % 7) + 7) % 7) } };
    } else {
      s = { ...prev, startMin, dateKey: addDays(prev.dateKey, diff), recurrence: shiftRule(rule, diff) };
    }
    const m = withSeries(data, s);
    return { ...m, undo: (current) => withSeries(current, prev) };
  }
  if (dateKey === occ.dateKey) {
    const before = data.instanceOverrides[occ.instanceId] ?? {};
    const m = edit(data, occ.instanceId, { startMin }, { scope: 'this' }, ctx);
    return {
      ...m,
      undo: (current) => {
        const back = clone(current);
        return { next: back, steps: [setOverride(back, occ.instanceId, before, current.instanceHidden.includes(occ.instanceId))] };
      },
    };
  }
  const copy: Series = {
    ...prev,
    id: ctx.newId(),
    dateKey,
    startMin,
    durationMin: occ.durationMin,
    clientId: occ.clientId,
    clientName: occ.clientName,
    status: occ.status,
    mode: occ.mode,
    location: occ.location,
    videoLink: occ.videoLink,
    price: occ.price,
    recurrence: null,
    timeZone: ctx.timeZone ?? deviceTimeZone(),
    sessionId: null,
    createdAtMs: ctx.nowMs(),
  };
  const next = clone(data);
  next.appointments.push(copy);
  // The copy goes in before the original is hidden: a failure in between never loses the appointment.
  const insert: WriteStep = { write: { op: 'insert-appointment', series: copy }, undo: { op: 'delete-appointment', id: copy.id } };
  const hide = setOverride(next, occ.instanceId, data.instanceOverrides[occ.instanceId] ?? {}, true);
  return {
    next,
    steps: [insert, hide],
    undo: (current) => {
      const back = clone(current);
      const show = setOverride(back, occ.instanceId, current.instanceOverrides[occ.instanceId] ?? {}, false);
      back.hiddenSeriesIds = [...back.hiddenSeriesIds.filter((x) => x !== copy.id), copy.id];
      const at = new Date(ctx.nowMs()).toISOString();
      return {
        next: back,
        steps: [show, { write: { op: 'set-appointment-deleted', id: copy.id, deletedAt: at }, undo: { op: 'set-appointment-deleted', id: copy.id, deletedAt: null } }],
      };
    },
  };
}

function withSeries(data: ScheduleData, s: Series): Mutation {
  const prev = findSeries(data, s.id);
  const next = clone(data);
  replaceSeries(next, s);
  return { next, steps: [updateStep(prev, s)] };
}

export function setStatus(data: ScheduleData, instanceId: string, status: AppointmentStatus, ctx: MutationContext): Mutation {
  return edit(data, instanceId, { status }, { scope: 'this' }, ctx);
}

/** Single appointments and series starting after today go; running series end with tomorrow. */
export function clearUpcomingForClient(data: ScheduleData, clientId: string, today: DateKey, nowMs: number, newId: () => string): Mutation {
  const next = clone(data);
  const steps: WriteStep[] = [];
  const at = new Date(nowMs).toISOString();
  const tomorrow = addDays(today, 1);
  for (const s of data.appointments) {
    if (s.clientId !== clientId || next.hiddenSeriesIds.includes(s.id)) continue;
    if (s.dateKey > today) {
      next.hiddenSeriesIds.push(s.id);
      steps.push({ write: { op: 'set-appointment-deleted', id: s.id, deletedAt: at }, undo: { op: 'set-appointment-deleted', id: s.id, deletedAt: null } });
      continue;
    }
    if (!s.recurrence) continue;
    if (!seriesRunsAfter(data, s, tomorrow)) continue;
    steps.push(addSplit(next, s.id, { id: newId(), fromDateKey: tomorrow, deleted: true }, nowMs));
  }
  return { next, steps };
}

function seriesRunsAfter(data: ScheduleData, s: Series, from: DateKey): boolean {
  const rule = s.recurrence as RepeatRule;
  if (rule.end === 'on' && rule.untilDateKey && rule.untilDateKey < from) return false;
  if ((data.seriesSplits[s.id] ?? []).some((sp) => sp.deleted && sp.fromDateKey <= from)) return false;
  if (rule.end === 'after') {
    const one = { ...data, appointments: [s], hiddenSeriesIds: [], instanceHidden: [] };
    return expand(one, from, addDays(from, 366 * 8 * Math.max(1, rule.every))).length > 0;
  }
  return true;
}
