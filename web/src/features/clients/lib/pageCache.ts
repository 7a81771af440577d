// The client page's per-page-load caches: loaded clients, sessions just moved in, fetches in flight.
import type { BaseRows, ClientListSnapshot, ClientPageData, ClientPageResult, SessionRow } from '../api/pageData';

export interface PageLoader {
  /** The signed-in user's id, or null. */
  userId(): Promise<string | null>;
  readBase(userId: string): Promise<BaseRows>;
  fetch(clientId: string, userId: string, base?: BaseRows): Promise<ClientPageResult>;
}

export class ClientPageCache {
  private readonly pages = new Map<string, ClientPageData>();
  private owner: string | null = null;
  private readonly moved = new Map<string, SessionRow[]>();
  private readonly inFlight = new Set<string>();
  snapshot: ClientListSnapshot | null = null;
  /** "client|method" pairs whose portrait was already brought up to date in this page load. */
  readonly portraitUpdated = new Set<string>();

  /** Called when the cache is dropped for another user, so per-user state elsewhere goes too. */
  constructor(private readonly onUserChange: () => void = () => undefined) {}

  get user(): string | null {
    return this.owner;
  }

  get(clientId: string): ClientPageData | null {
    return this.pages.get(clientId) ?? null;
  }

  set(clientId: string, data: ClientPageData): void {
    if (data.partial) return;
    this.pages.set(clientId, data);
  }

  drop(clientId: string): void {
    this.pages.delete(clientId);
  }

  clear(): void {
    this.pages.clear();
  }

  /** Drops everything of the previous user when another one signs in. */
  adoptUser(userId: string): void {
    if (this.owner !== null && this.owner !== userId) {
      this.pages.clear();
      this.moved.clear();
      this.snapshot = null;
      this.onUserChange();
    }
    this.owner = userId;
  }

  signOut(): void {
    this.pages.clear();
    this.moved.clear();
    this.snapshot = null;
    this.owner = null;
  }

  noteMoved(targetId: string, session: SessionRow): void {
    const list = (this.moved.get(targetId) ?? []).filter((s) => s.id !== session.id);
    this.moved.set(targetId, [...list, session]);
  }

  forgetMoved(targetId: string, sessionId: string): void {
    const list = (this.moved.get(targetId) ?? []).filter((s) => s.id !== sessionId);
    if (list.length) this.moved.set(targetId, list);
    else this.moved.delete(targetId);
  }

  /** Sessions moved into a client that its own list does not show yet; the others are forgotten. */
  movedInto(targetId: string, listed: readonly SessionRow[]): SessionRow[] {
    const ids = new Set(listed.map((s) => s.id));
    const pending = (this.moved.get(targetId) ?? []).filter((s) => !ids.has(s.id));
    if (pending.length) this.moved.set(targetId, pending);
    else this.moved.delete(targetId);
    return pending;
  }

  /** Loads one client into the cache unless it is there or already loading. */
  async prefetch(clientId: string, loader: PageLoader): Promise<void> {
    const uid = await loader.userId();
    if (!uid) return;
    this.adoptUser(uid);
    if (this.pages.has(clientId) || this.inFlight.has(clientId)) return;
    this.inFlight.add(clientId);
    try {
      const r = await loader.fetch(clientId, uid);
      if (r.status === 'ready' && this.owner === uid) this.set(clientId, r.data);
    } catch {
      /* a prefetch never fails the page */
    } finally {
      this.inFlight.delete(clientId);
    }
  }

  /** Loads several clients one after another, reading the shared rows once. */
  async warm(clientIds: readonly string[], loader: PageLoader): Promise<void> {
    const uid = await loader.userId();
    if (!uid) return;
    this.adoptUser(uid);
    let base: BaseRows | undefined;
    try {
      base = await loader.readBase(uid);
    } catch {
      base = undefined;
    }
    for (const id of clientIds) {
      if (this.owner !== uid || (await loader.userId()) !== uid) return;
      if (this.pages.has(id) || this.inFlight.has(id)) continue;
      this.inFlight.add(id);
      try {
        const r = await loader.fetch(id, uid, base);
        if (r.status === 'ready' && this.owner === uid) this.set(id, r.data);
      } catch {
        /* warming is best effort */
      } finally {
        this.inFlight.delete(id);
      }
    }
  }
}
