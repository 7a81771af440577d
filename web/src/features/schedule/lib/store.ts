// The schedule of one screen: cached data at once, the service's data when it answers, optimistic
// changes whose writes go out one list at a time.
import type { SupabaseClient } from '@supabase/supabase-js';
import { listen } from '@/desktop';
import { type BookingRequest, fetchBookingRequests, requestsChanged } from '../api/bookingRequests';
import { loadSchedule, saveSettings as sendSettings, sendSteps } from '../api/service';
import { PREVIEW_USER, readCache, writeCache } from './cache';
import type { DateKey } from './dates';
import * as M from './mutations';
import { type ScheduleSettings, defaultSettings } from './settings';
import { type AppointmentStatus, type Occurrence, type Patch, type ScheduleData, emptyData } from './types';

export const CHANGED_HERE_EVENT = 'vantor:schedule-changed-here';
export const CLIENTS_CHANGED_EVENT = 'vantor-clients-changed';
export const BOOKING_REFRESH_MS = 60_000;

export interface ScheduleState {
  hydrated: boolean;
  error: boolean;
  data: ScheduleData;
  settings: ScheduleSettings;
  bookingRequests: BookingRequest[];
  bookingRequestsLoaded: boolean;
}

export interface StoreOptions {
  client: SupabaseClient | null;
  userId: string | null;
  useCache: boolean;
  /** Load the clients' booking requests too (only the screens that show them ask). */
  bookingRequests?: boolean;
  onError?: (e: unknown) => void;
  nowMs?: () => number;
  newId?: () => string;
  timeZone?: string;
}

export type Undo = () => void;

export class ScheduleStore {
  private state: ScheduleState = {
    hydrated: false,
    error: false,
    data: emptyData(),
    settings: defaultSettings(),
    bookingRequests: [],
    bookingRequestsLoaded: false,
  };
  private bookingRuns = 0;
  private listeners = new Set<() => void>();
  private generation = 0;
  private writes: Promise<void> = Promise.resolve();
  /** Something was shown (from the cache or a load), so a failed load is no error. */
  private shownCache = false;
  private stops: Array<() => void> = [];
  readonly ctx: M.MutationContext;

  constructor(private readonly opts: StoreOptions) {
    this.ctx = {
      nowMs: opts.nowMs ?? (() => Date.now()),
      newId: opts.newId ?? (() => crypto.randomUUID()),
      timeZone: opts.timeZone,
    };
  }

  get snapshot(): ScheduleState {
    return this.state;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(patch: Partial<ScheduleState>): void {
    this.state = { ...this.state, ...patch };
    for (const l of [...this.listeners]) l();
  }

  private get cacheUser(): string {
    return this.opts.userId ?? PREVIEW_USER;
  }

  private paused = false;

  /** While another store of the same schedule is on screen (the schedule page), this one stops
   *  following change signals and timers so the schedule is not read twice; direct calls still read. */
  setPaused(paused: boolean): void {
    this.paused = paused;
  }

  /** Shows the cache, loads from the service and follows change signals; returns the stop. */
  start(): () => void {
    if (this.opts.bookingRequests && this.opts.client && this.opts.userId) this.followBookingRequests();
    const cached = this.opts.useCache ? readCache(this.cacheUser) : null;
    if (cached) {
      this.shownCache = true;
      this.set({ ...cached, hydrated: true });
    }
    if (!this.opts.client || !this.opts.userId) {
      this.set({ hydrated: true });
      return () => undefined;
    }
    const onHere = () => {
      if (!this.paused) void this.reload();
    };
    window.addEventListener(CHANGED_HERE_EVENT, onHere);
    this.stops.push(() => window.removeEventListener(CHANGED_HERE_EVENT, onHere));
    this.stops.push(listen(CLIENTS_CHANGED_EVENT, onHere));
    void this.reload();
    return () => {
      for (const s of this.stops.splice(0)) s();
    };
  }

  /** Refreshes now, every minute while the page is visible, and when the window comes back. */
  private followBookingRequests(): void {
    const refresh = () => {
      if (!this.paused) void this.refreshBookingRequests();
    };
    const visible = () => typeof document === 'undefined' || document.visibilityState !== 'hidden';
    const timer = setInterval(() => {
      if (visible()) refresh();
    }, BOOKING_REFRESH_MS);
    const onVisibility = () => {
      if (visible()) refresh();
    };
    window.addEventListener('focus', refresh);
    document.addEventListener('visibilitychange', onVisibility);
    this.stops.push(() => {
      clearInterval(timer);
      window.removeEventListener('focus', refresh);
      document.removeEventListener('visibilitychange', onVisibility);
    });
    refresh();
  }

  /** Loads the pending requests; an answer overtaken by a newer refresh is dropped. */
  async refreshBookingRequests(): Promise<void> {
    const { client, userId } = this.opts;
    if (!client || !userId) return;
    const run = (this.bookingRuns += 1);
    try {
      const list = await fetchBookingRequests(client, userId, this.ctx.nowMs());
      if (run !== this.bookingRuns) return;
      if (requestsChanged(this.state.bookingRequests, list)) this.set({ bookingRequests: list, bookingRequestsLoaded: true });
      else if (!this.state.bookingRequestsLoaded) this.set({ bookingRequestsLoaded: true });
    } catch {
      if (run === this.bookingRuns && !this.state.bookingRequestsLoaded) this.set({ bookingRequestsLoaded: true });
    }
  }

  async reload(): Promise<void> {
    const { client, userId } = this.opts;
    if (!client || !userId) return;
    const startedAt = this.generation;
    try {
      const loaded = await loadSchedule(client, userId);
      if (this.generation !== startedAt) return;
      this.shownCache = true;
      this.set({ data: loaded.data, settings: loaded.settings, hydrated: true, error: false });
      if (this.opts.useCache) writeCache(userId, loaded.data, loaded.settings);
    } catch {
      this.set({ hydrated: true, error: !this.shownCache });
    }
  }

  /** Shows a change at once and queues its writes behind the ones already going out. */
  apply(m: M.Mutation): Promise<void> {
    this.generation += 1;
    this.set({ data: m.next });
    const { client, userId } = this.opts;
    if (!client || !userId) {
      if (this.opts.useCache) writeCache(this.cacheUser, m.next, this.state.settings);
      return Promise.resolve();
    }
    const run = async () => {
      try {
        await sendSteps(client, userId, m.steps);
        if (this.opts.useCache) writeCache(userId, this.state.data, this.state.settings);
      } catch (e) {
        this.opts.onError?.(e);
        this.generation += 1;
        await this.reload();
      }
    };
    this.writes = this.writes.then(run);
    return this.writes;
  }

  private undoOf(m: M.Mutation): Undo {
    return () => {
      if (m.undo) void this.apply(m.undo(this.state.data));
    };
  }

  create(form: M.NewAppointment): Promise<void> {
    return this.apply(M.create(this.state.data, form, this.ctx));
  }

  edit(instanceId: string, patch: Patch, options: M.EditOptions): Promise<void> {
    return this.apply(M.edit(this.state.data, instanceId, patch, options, this.ctx));
  }

  remove(instanceId: string, scope: M.Scope): Undo {
    const m = M.remove(this.state.data, instanceId, scope, this.ctx);
    void this.apply(m);
    return this.undoOf(m);
  }

  move(occ: Occurrence, dateKey: DateKey, startMin: number, scope: M.Scope): Undo {
    const m = M.move(this.state.data, occ, dateKey, startMin, scope, this.ctx);
    void this.apply(m);
    return this.undoOf(m);
  }

  setStatus(instanceId: string, status: AppointmentStatus): Promise<void> {
    return this.apply(M.setStatus(this.state.data, instanceId, status, this.ctx));
  }

  /** Resolves when every queued write list has been sent (or unwound). */
  idle(): Promise<void> {
    return this.writes;
  }

  saveSettings(settings: ScheduleSettings): Promise<void> {
    this.generation += 1;
    this.set({ settings });
    const { client, userId } = this.opts;
    if (!client || !userId) return Promise.resolve();
    const run = async () => {
      try {
        await sendSettings(client, userId, settings);
        if (this.opts.useCache) writeCache(userId, this.state.data, settings);
      } catch (e) {
        this.opts.onError?.(e);
        this.generation += 1;
        await this.reload();
      }
    };
    this.writes = this.writes.then(run);
    return this.writes;
  }
}

/** Tells the other schedule stores of this window to reload. */
export function announceScheduleChangedHere(): void {
  try {
    window.dispatchEvent(new Event(CHANGED_HERE_EVENT));
  } catch {
    /* no window */
  }
}
