// The skills' resolver: plan points, the schedule, recording, the booking link, recaps, supervision.
import { matchClients } from '../grammar/clientMatch';
import type { ClientRef } from '../grammar/intents';
import { nameInText } from '../grammar/nameInText';
import { normaliseRequest } from '../vocabulary/normalise';
import { failureResult, signedInUser } from '../commands/results';
import { resolveClient, type ClientMode } from '../commands/resolveClient';
import type { Action, CachedClient, CommandContext, Resolver } from '../commands/types';
import { latestReadySessionQuery } from '@/features/quickStart';
import type { Occurrence } from '@/features/schedule';
import type { BookingLinks } from './bookingLink';
import { localMinute, localToday, readDate, readTime } from './dates';
import { formatAppointment, formatBareDate } from './format';
import { addPlanPoint, removePlanPoint } from './planPoints';
import { planPointGrammar, type PlanPointRequest } from './planPointGrammar';
import { recapRequest } from './recapGrammar';
import { hasSessionWord, scheduleCommand, type ScheduleCommand } from './scheduleGrammar';
import { cancelAppointment, createAppointment, moveAppointment, upcomingAppointments, type ScheduleDeps, type ScheduleResult } from './scheduleOps';
import type { ScheduleSnapshot } from './snapshot';
import { supervisionDetector, type SupervisionAsk } from './supervisionGrammar';

export const FLAG_SKILLS = 'vantor-vaxo-skills';
export const MAX_RECAP_REQUEST = 200;

export interface RecordingDeps {
  /** The recording happens elsewhere (a browser that handed off to the desktop program). */
  elsewhere: () => boolean | Promise<boolean>;
  /** The first missing access inside the desktop program, or null. */
  missingAccess: () => Promise<string | null>;
  start: (client: { id: string; label: string; avatar: string }, kind: 'demo' | 'real', source: string) => Promise<void>;
  /** The recording client's text for a start error; null when it needs none. */
  errorText: (e: unknown) => string | null;
}

export interface SkillsDeps {
  /** The assistant's schedule snapshot of a user: null while it loads. */
  snapshot: Pick<ScheduleSnapshot, 'read'>;
  /** The signed-in user; the cloud session's user by default. */
  userId?: (ctx: CommandContext) => Promise<string | null>;
  schedule: (ctx: CommandContext) => Promise<ScheduleDeps | null>;
  bookingLinks: (ctx: CommandContext) => Promise<BookingLinks | null>;
  copy: (text: Promise<string>) => Promise<void>;
  recording: RecordingDeps;
  track: (event: string, props: Record<string, unknown>) => void;
}

function resolved(ref: ClientRef, ctx: CommandContext, mode: ClientMode, id: string, needsTitle?: string): CachedClient | Action {
  const r = resolveClient(ref, ctx, mode, id);
  if ('client' in r) return r.client;
  if (needsTitle && r.match.id.endsWith('.needs_client')) return { ...r.match, title: needsTitle };
  return r.match;
}

const isAction = (x: CachedClient | Action): x is Action => 'safety' in x;
const refOf = (phrase: string | null): ClientRef => (phrase ? { phrase } : { current: true });

function scheduleFailure(r: Extract<ScheduleResult, { ok: false }>, ctx: CommandContext) {
  return r.reason === 'gone' ? { ok: false, text: ctx.strings.skills.gone } : failureResult(ctx);
}

function planAction(req: PlanPointRequest, ctx: CommandContext): Action {
  const s = ctx.strings.skills;
  if (req.text === '') return { id: 'plan_point.empty', safety: 'instant', title: s.planEmpty };
  const c = resolved(refOf(req.client), ctx, 'active', 'plan_point');
  if (isAction(c)) return c;
  return {
    id: 'plan_point',
    safety: 'confirm',
    title: s.plan(c.name, req.text),
    detail: s.planDetail,
    run: async () => {
      if (!ctx.cloud) return failureResult(ctx);
      const r = await addPlanPoint(ctx.cloud, c.id, req.text);
      if (r.status === 'no_session') return { ok: false, text: s.planNoSession(c.name) };
      if (r.status === 'failed') return failureResult(ctx);
      const cloud = ctx.cloud;
      return { ok: true, text: s.planAdded(c.name), undo: () => removePlanPoint(cloud, r.pointId) };
    },
  };
}

async function snapshotOf(ctx: CommandContext, deps: SkillsDeps) {
  return deps.snapshot.read(await (deps.userId ?? signedInUser)(ctx));
}

function isPast(dateKey: string, startMin: number, now: number): boolean {
  const today = localToday(now);
  return dateKey < today || (dateKey === today && startMin <= localMinute(now));
}

async function scheduleAction(cmd: ScheduleCommand, line: string, ctx: CommandContext, deps: SkillsDeps): Promise<Action | null> {
  const s = ctx.strings.skills;
  if (cmd.kind === 'bookingLink') return bookingAction(ctx, deps);
  const active = ctx.clients.filter((c) => !c.archived);
  const hit = nameInText(cmd.rest, (p) => matchClients(p, active).length > 0);
  const rest = hit ? hit.text : cmd.rest;
  const dateKey = readDate(rest, ctx.now, ctx.vocab);
  const startMin = readTime(rest, ctx.vocab);
  if (!hit && cmd.kind !== 'start' && dateKey === null && startMin === null && !hasSessionWord(line, ctx.vocab)) return null;
  const ids = { create: 'schedule_create', move: 'schedule_move', cancel: 'schedule_cancel', start: 'start_recording' } as const;
  const c = resolved(refOf(hit?.phrase ?? null), ctx, 'active', ids[cmd.kind], s.whichClient);
  if (isAction(c)) return c;
  const when = (key: string, minute: number) => formatAppointment(key, minute, ctx.locale);
  const withDeps = async (run: (d: ScheduleDeps) => Promise<ScheduleResult>, doneText: string) => {
    const d = await deps.schedule(ctx);
    if (!d) return failureResult(ctx);
    const r = await run(d);
    return r.ok ? { ok: true, text: doneText, undo: r.undo } : scheduleFailure(r, ctx);
  };

  if (cmd.kind === 'start') return startAction(c, ctx, deps);
  if (cmd.kind === 'create') {
    if (dateKey === null) return { id: 'schedule_create.need_when', safety: 'instant', title: s.createNeedWhen };
    if (startMin === null) return { id: 'schedule_create.need_time', safety: 'instant', title: s.createNeedTime };
    if (isPast(dateKey, startMin, ctx.now)) return { id: 'schedule_create.past', safety: 'instant', title: s.past };
    return {
      id: 'schedule_create',
      safety: 'confirm',
      title: s.create(c.name, when(dateKey, startMin)),
      detail: s.createDetail,
      run: () => withDeps((d) => createAppointment(d, c.id, c.name, dateKey, startMin), s.created(c.name, when(dateKey, startMin))),
    };
  }
  if (cmd.kind === 'move') {
    if (dateKey === null && startMin === null) return { id: 'schedule_move.need_when', safety: 'instant', title: s.moveNeedWhen };
    const data = await snapshotOf(ctx, deps);
    if (!data) return { id: 'schedule_move.loading', safety: 'instant', title: s.loading };
    const occ: Occurrence | undefined = upcomingAppointments(data, c.id, ctx.now)[0];
    if (!occ) return { id: 'schedule_move.none', safety: 'instant', title: s.noneScheduled(c.name) };
    const to = dateKey ?? occ.dateKey;
    const at = startMin ?? occ.startMin;
    if (isPast(to, at, ctx.now)) return { id: 'schedule_move.past', safety: 'instant', title: s.past };
    return {
      id: 'schedule_move',
      safety: 'confirm',
      title: s.move(c.name, when(occ.dateKey, occ.startMin), when(to, at)),
      ...(occ.recurring
        ? { detail: s.recurring, options: [{ key: 'this', label: s.onlyThis }, { key: 'all', label: s.wholeSeries }] }
        : {}),
      run: (option) => withDeps((d) => moveAppointment(d, occ, to, at, option === 'all' ? 'all' : 'this'), s.moved(c.name, when(to, at))),
    };
  }
  const data = await snapshotOf(ctx, deps);
  if (!data) return { id: 'schedule_cancel.loading', safety: 'instant', title: s.loading };
  const occ: Occurrence | undefined = upcomingAppointments(data, c.id, ctx.now, dateKey)[0];
  if (!occ) {
    return { id: 'schedule_cancel.none', safety: 'instant', title: dateKey ? s.noneOn(c.name, formatBareDate(dateKey, ctx.locale)) : s.noneScheduled(c.name) };
  }
  const w = when(occ.dateKey, occ.startMin);
  return {
    id: 'schedule_cancel',
    safety: 'confirm',
    title: s.cancel(c.name, w),
    ...(occ.recurring ? { detail: s.recurring, options: [{ key: 'this', label: s.onlyThis }, { key: 'all', label: s.thisAndFollowing }] } : {}),
    run: (option) => withDeps((d) => cancelAppointment(d, occ, option === 'all' ? 'all' : 'this'), s.cancelled(c.name, w)),
  };
}

function startAction(c: CachedClient, ctx: CommandContext, deps: SkillsDeps): Action {
  const s = ctx.strings.skills;
  return {
    id: 'start_recording',
    safety: 'confirm',
    title: s.startRecording(c.name),
    detail: s.startDetail,
    navigates: true,
    run: async () => {
      if (await deps.recording.elsewhere()) return { ok: true };
      if (ctx.app.isDesktop && (await deps.recording.missingAccess()) !== null) {
        ctx.app.openClient(c.id, null);
        return { ok: false, text: s.needAccess };
      }
      try {
        await deps.recording.start({ id: c.id, label: c.name, avatar: '' }, c.isDemo ? 'demo' : 'real', 'vaxo');
      } catch (e) {
        const text = e instanceof Error ? e.message : String(e);
        if (text.includes('already_recording')) return { ok: false, text: s.alreadyRecording };
        if (deps.recording.errorText(e) !== null) return failureResult(ctx);
        return { ok: true };
      }
      ctx.app.navigate('/active-session');
      return { ok: true };
    },
  };
}

async function bookingAction(ctx: CommandContext, deps: SkillsDeps): Promise<Action> {
  const s = ctx.strings.skills;
  const links = await deps.bookingLinks(ctx);
  let cached: string | null = null;
  // Looked up in the background so that the copy can happen within the click.
  const lookup = links ? links.find().then((r) => (r && 'url' in r ? (cached = r.url) : null)).catch(() => null) : Promise.resolve(null);
  void lookup;
  const fail = (reason: 'no_username' | 'lookup_failed' | 'clipboard_denied') => {
    deps.track('booking_link_copy_failed', { surface: 'vaxo', reason });
    return reason === 'no_username' ? { ok: false, text: s.noUsername } : failureResult(ctx);
  };
  return {
    id: 'booking_link',
    safety: 'confirm',
    title: s.bookingTitle,
    detail: s.bookingDetail,
    options: [{ key: 'copy', label: s.copy }],
    run: async () => {
      if (!links) return fail('lookup_failed');
      let problem: 'no_username' | 'lookup_failed' | null = null;
      const text = cached
        ? Promise.resolve(cached)
        : links.findOrCreate().then(
            (r) => {
              if ('url' in r) return r.url;
              problem = r.error;
              throw new Error(r.error);
            },
            (e: unknown) => {
              problem = 'lookup_failed';
              throw e;
            },
          );
      try {
        await deps.copy(text);
      } catch {
        await text.catch(() => undefined);
        return fail(problem ?? 'clipboard_denied');
      }
      deps.track('booking_link_copied', { surface: 'vaxo' });
      return { ok: true, text: s.copied };
    },
  };
}

function recapAction(ref: ClientRef, ctx: CommandContext): Action {
  const s = ctx.strings.skills;
  const c = resolved(ref, ctx, 'any', 'recap');
  if (isAction(c)) return c;
  const scope = ctx.scope;
  return {
    id: 'recap',
    safety: 'instant',
    title: s.recap(c.name),
    detail: s.recapDetail,
    navigates: true,
    run: async () => {
      let sessionId: string | null = null;
      if (scope?.kind === 'session' && 'current' in ref) sessionId = scope.sessionId;
      else {
        if (!ctx.cloud) return failureResult(ctx);
        const r = await latestReadySessionQuery(ctx.cloud, c.id, 'id');
        if (r.error) return failureResult(ctx);
        sessionId = (r.data as unknown as { id?: string } | null)?.id ?? null;
      }
      if (!sessionId) return { ok: false, text: s.noProcessedSession(c.name) };
      ctx.app.navigate(`/sessions/${encodeURIComponent(sessionId)}?share=client&from=vaxo`);
      return { ok: true };
    },
  };
}

function supervisionAction(ask: SupervisionAsk, ctx: CommandContext): Action {
  const c = resolved(refOf(ask.client), ctx, 'any', 'supervision_prep');
  if (isAction(c)) return c;
  const scope = ctx.scope;
  const sessionId = scope?.kind === 'session' && ask.client === null && ask.sessions === null ? scope.sessionId : null;
  return {
    id: 'supervision_prep',
    safety: 'instant',
    title: ctx.strings.skills.supervision(c.name),
    supervision: { clientId: c.id, clientName: c.name, sessionId, sessions: ask.sessions, format: ask.format },
  };
}

export function createSkillsResolver(deps: SkillsDeps): Resolver {
  return async (line, ctx) => {
    if (!ctx.flag(FLAG_SKILLS)) return null;
    const n = normaliseRequest(line, ctx.vocab);
    if (n === '') return null;
    const active = ctx.clients.filter((c) => !c.archived);
    const plan = planPointGrammar(n, (p) => matchClients(p, active).length > 0);
    if (plan) return planAction(plan, ctx);
    const cmd = scheduleCommand(n, (t) => readDate(t, ctx.now, ctx.vocab) !== null, ctx.vocab);
    if (cmd) {
      if (!ctx.app.scheduleSectionOn()) return { id: 'schedule.off', safety: 'instant', title: ctx.strings.nav.scheduleOff };
      const a = await scheduleAction(cmd, n, ctx, deps);
      if (a) return a;
    }
    const sup = supervisionDetector(n, (p) => matchClients(p, ctx.clients).length > 0);
    if (sup) return supervisionAction(sup, ctx);
    if (n.length <= MAX_RECAP_REQUEST) {
      const ref = recapRequest(n);
      if (ref) return recapAction(ref, ctx);
    }
    return null;
  };
}
