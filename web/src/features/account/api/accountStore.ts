// The signed-in therapist's account data and every change of clients and sessions that the main
// window asks for. Changes show at once and are put back exactly when the cloud refuses them.
import type { SupabaseClient } from '@supabase/supabase-js';
import { callFunction } from '@/cloud/client';
import { signAvatars, AVATAR_BUCKET } from '@/features/clients';
import {
  applyCachedOrder,
  groupContacts,
  nextOrderPosition,
  sortActive,
  sortArchived,
  toSessionSummary,
  type ClientContact,
  type ClientRow,
  type SessionSummary,
} from '../lib/clientModel';
import { buildContacts } from '../lib/contacts';
import { clientWriteError, type OpResult, type OpStrings } from '../lib/messages';
import { placeClient } from '../lib/reorder';
import { readClientsSnapshot, readOrder, writeClientsSnapshot, writeOrder } from '../lib/snapshots';

export interface CountryRow {
  code: string;
  name_en: string;
  gated?: boolean | null;
  [k: string]: unknown;
}

export interface AccountState {
  userId: string | null;
  loading: boolean;
  loadedOnce: boolean;
  clients: ClientRow[];
  archived: ClientRow[];
  contacts: Record<string, ClientContact[]>;
  sessions: SessionSummary[];
  countries: CountryRow[];
  avatarUrls: Record<string, string>;
  notice: string | null;
}

export interface ClientInput {
  displayName: string;
  email?: string | null;
  pronouns?: string | null;
  manualPatternNotes?: string | null;
  phone?: string | null;
  whatsapp?: string | null;
  telegram?: string | null;
  photo?: Blob | null;
  /** A chosen photo could not be made ready for upload: the client is saved without it. */
  photoFailed?: boolean;
  removePhoto?: boolean;
}

/** Undoes a cleared schedule, when the clearing happened. */
export type ScheduleUndo = () => Promise<void>;

export interface AccountDeps {
  client: SupabaseClient;
  strings: () => OpStrings;
  loadFailedText: () => string;
  /** Clears a client's upcoming appointments; the answer takes the clearing back. */
  clearUpcoming: (clientId: string) => Promise<ScheduleUndo | null>;
  announce: () => void;
  navigate: (path: string) => void;
  track: (event: string, props?: Record<string, unknown>) => void;
  log: (line: string) => void;
  now?: () => number;
  /** The Restore window after an archive, before upcoming appointments are cleared. */
  restoreWindowMs?: number;
  useClientsSnapshot?: boolean;
}

const EMPTY: Omit<AccountState, 'userId'> = {
  loading: true,
  loadedOnce: false,
  clients: [],
  archived: [],
  contacts: {},
  sessions: [],
  countries: [],
  avatarUrls: {},
  notice: null,
};

const trimOrNull = (v: string | null | undefined) => {
  const t = (v ?? '').trim();
  return t ? t : null;
};

export class AccountStore {
  private state: AccountState = { userId: null, ...EMPTY };
  private listeners = new Set<() => void>();
  private loadSeq = 0;
  private countriesFetched = false;
  private pendingClears = new Map<string, { timer: ReturnType<typeof setTimeout> | null; undo: ScheduleUndo | null; done: Promise<void> | null }>();

  constructor(private deps: AccountDeps) {}

  subscribe = (cb: () => void) => {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  };

  get = () => this.state;

  private set(patch: Partial<AccountState>) {
    this.state = { ...this.state, ...patch };
    this.listeners.forEach((l) => l());
  }

  private now() {
    return (this.deps.now ?? Date.now)();
  }

  /** A different user starts from nothing; answers for the previous one are dropped. */
  setUser(userId: string | null) {
    if (userId === this.state.userId) return;
    this.loadSeq += 1;
    this.state = { userId, ...EMPTY };
    this.listeners.forEach((l) => l());
  }

  private current(userId: string) {
    return this.state.userId === userId;
  }

  private cacheOrder(clients: ClientRow[]) {
    const uid = this.state.userId;
    if (uid) writeOrder(uid, clients.map((c) => c.id));
  }

  async load(): Promise<void> {
    const userId = this.state.userId;
    if (!userId) return;
    const seq = ++this.loadSeq;
    const c = this.deps.client;
    const order = readOrder(userId);
    if (order.length > 0) this.set({ clients: applyCachedOrder(this.state.clients, order) });
    if (this.deps.useClientsSnapshot && !this.state.loadedOnce && this.state.clients.length === 0) {
      const snap = readClientsSnapshot(userId);
      if (snap) this.set({ clients: applyCachedOrder(sortActive(snap.clients), order), archived: sortArchived(snap.archived) });
    }
    const wantCountries = !this.countriesFetched;
    const [active, archived, contacts, countries, sessions] = await Promise.all([
      c.from('clients').select('*').is('archived_at', null).order('client_order_position', { ascending: true, nullsFirst: false }).order('created_at', { ascending: true }),
      c.from('clients').select('*').not('archived_at', 'is', null).order('archived_at', { ascending: false }),
      c.from('client_contacts').select('*').order('client_id', { ascending: true }).order('sort_order', { ascending: true }).order('created_at', { ascending: true }),
      wantCountries ? c.from('countries').select('*').order('name_en', { ascending: true }) : Promise.resolve({ data: null, error: null }),
      c.from('sessions').select('*').order('session_date', { ascending: false }).order('created_at', { ascending: false }).limit(50),
    ]);
    if (seq !== this.loadSeq || !this.current(userId)) return;
    if (active.error || !active.data) {
      this.set({ notice: this.deps.loadFailedText(), loading: false });
      return;
    }
    let failed = false;
    const clients = sortActive(active.data as ClientRow[]);
    const patch: Partial<AccountState> = { clients, loading: false, loadedOnce: true };
    if (archived.error) failed = true;
    else patch.archived = sortArchived((archived.data ?? []) as ClientRow[]);
    if (contacts.error) failed = true;
    else patch.contacts = Object.fromEntries(groupContacts((contacts.data ?? []) as never));
    if (wantCountries) {
      if (countries.error) failed = true;
      else {
        this.countriesFetched = true;
        patch.countries = (countries.data ?? []) as CountryRow[];
      }
    }
    if (sessions.error) failed = true;
    else patch.sessions = ((sessions.data ?? []) as Record<string, unknown>[]).map(toSessionSummary).filter((s): s is SessionSummary => !!s);
    this.cacheOrder(clients);
    writeClientsSnapshot(userId, clients, patch.archived ?? this.state.archived);
    patch.notice = failed ? this.deps.loadFailedText() : null;
    this.set(patch);
    const ok = await this.refreshAvatars();
    if (!ok && this.current(userId) && seq === this.loadSeq) this.set({ notice: this.deps.loadFailedText() });
  }

  /** Signs the photo links of every client; replaces the map only when some link changed. */
  async refreshAvatars(): Promise<boolean> {
    const userId = this.state.userId;
    if (!userId) return true;
    const rows = [...this.state.clients, ...this.state.archived];
    try {
      const urls = await signAvatars(this.deps.client, rows as never);
      if (!this.current(userId)) return true;
      const next = Object.fromEntries(urls);
      const prev = this.state.avatarUrls;
      const same = Object.keys(next).length === Object.keys(prev).length && Object.entries(next).every(([k, v]) => prev[k] === v);
      if (!same) this.set({ avatarUrls: next });
      return true;
    } catch {
      return false;
    }
  }

  private signedIn(): { userId: string } | OpResult {
    const userId = this.state.userId;
    if (!userId) return { ok: false, message: this.deps.strings().signInFirst };
    return { userId };
  }

  async createClient(input: ClientInput, opts: { surface?: string; stay?: boolean } = {}): Promise<OpResult & { clientId?: string }> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const { userId } = auth;
    const s = this.deps.strings();
    const c = this.deps.client;
    const row = {
      therapist_id: userId,
      display_name: input.displayName.trim(),
      email: trimOrNull(input.email)?.toLowerCase() ?? null,
      pronouns: trimOrNull(input.pronouns),
      manual_pattern_notes: trimOrNull(input.manualPatternNotes),
      client_order_position: nextOrderPosition(this.state.clients),
    };
    const made = await c.from('clients').insert(row).select('*').maybeSingle();
    if (made.error) return { ok: false, message: clientWriteError(made.error.message, s) };
    if (!made.data) return { ok: false, message: s.saveFailed };
    const created = made.data as ClientRow;
    const contacts = buildContacts({ phone: input.phone, whatsapp: input.whatsapp, telegram: input.telegram }).map((x) => ({
      ...x,
      client_id: created.id,
      therapist_id: userId,
    }));
    let contactRows: ClientContact[] = [];
    if (contacts.length > 0) {
      const ins = await c.from('client_contacts').insert(contacts).select('*');
      if (ins.error) {
        await c.from('clients').delete().eq('id', created.id);
        void this.load();
        return { ok: false, message: clientWriteError(ins.error.message, s) };
      }
      contactRows = groupContacts((ins.data ?? []) as never).get(created.id) ?? [];
    }
    let finalRow = created;
    let message = input.photoFailed ? s.createdNoAvatar : s.created;
    if (input.photo) {
      const saved = await this.savePhoto(userId, created.id, input.photo);
      if (saved) finalRow = { ...created, ...saved };
      else message = s.createdNoAvatar;
    }
    if (!this.current(userId)) return { ok: true, message, clientId: created.id };
    const clients = sortActive([...this.state.clients, finalRow]);
    this.cacheOrder(clients);
    this.set({ clients, contacts: { ...this.state.contacts, [created.id]: contactRows } });
    void this.refreshAvatars();
    this.deps.announce();
    this.deps.track('client_created', { surface: opts.surface ?? 'dialog' });
    if (!opts.stay) this.deps.navigate(`/clients/${created.id}`);
    return { ok: true, message, clientId: created.id };
  }

  private async savePhoto(userId: string, clientId: string, photo: Blob): Promise<Partial<ClientRow> | null> {
    const c = this.deps.client;
    const path = `${userId}/${clientId}/avatar`;
    try {
      const up = await c.storage.from(AVATAR_BUCKET).upload(path, photo, { upsert: true, contentType: photo.type || 'image/jpeg' });
      if (up.error) return null;
      const patch = { avatar_path: path, avatar_updated_at: new Date(this.now()).toISOString() };
      const r = await c.from('clients').update(patch).eq('id', clientId).select('id');
      if (r.error || !r.data || r.data.length === 0) return null;
      return patch;
    } catch {
      return null;
    }
  }

  async updateClient(id: string, input: ClientInput): Promise<OpResult> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const { userId } = auth;
    const s = this.deps.strings();
    const c = this.deps.client;
    const patch: Partial<ClientRow> = {
      display_name: input.displayName.trim(),
      email: trimOrNull(input.email)?.toLowerCase() ?? null,
      pronouns: trimOrNull(input.pronouns),
      manual_pattern_notes: trimOrNull(input.manualPatternNotes),
    };
    if (input.removePhoto) Object.assign(patch, { avatar_path: null, avatar_updated_at: new Date(this.now()).toISOString() });
    const up = await c.from('clients').update(patch).eq('id', id).select('*').maybeSingle();
    if (up.error) return { ok: false, message: clientWriteError(up.error.message, s) };
    if (!up.data) return { ok: false, message: s.saveFailed };
    // New contacts go in first; the old ones leave only once the new ones are stored.
    const old = (this.state.contacts[id] ?? []).filter((x) => ['phone', 'whatsapp', 'telegram'].includes(x.type));
    const fresh = buildContacts({ phone: input.phone, whatsapp: input.whatsapp, telegram: input.telegram }).map((x) => ({ ...x, client_id: id, therapist_id: userId }));
    let inserted: ClientContact[] = [];
    if (fresh.length > 0) {
      const ins = await c.from('client_contacts').insert(fresh).select('*');
      if (ins.error) {
        void this.load();
        return { ok: false, message: clientWriteError(ins.error.message, s) };
      }
      inserted = groupContacts((ins.data ?? []) as never).get(id) ?? [];
    }
    if (old.length > 0) {
      const del = await c.from('client_contacts').delete().in('id', old.map((x) => x.id));
      if (del.error) {
        void this.load();
        return { ok: false, message: s.saveFailed };
      }
    }
    if (input.removePhoto) {
      try {
        await c.storage.from(AVATAR_BUCKET).remove([`${userId}/${id}/avatar`]);
      } catch {
        /* the row no longer points at it */
      }
    }
    let row = up.data as ClientRow;
    let message = input.photoFailed ? s.updatedNoAvatar : s.updated;
    if (input.photo) {
      const saved = await this.savePhoto(userId, id, input.photo);
      if (saved) row = { ...row, ...saved };
      else message = s.updatedNoAvatar;
    }
    if (!this.current(userId)) return { ok: true, message };
    const keep = (this.state.contacts[id] ?? []).filter((x) => !['phone', 'whatsapp', 'telegram'].includes(x.type));
    const replace = (list: ClientRow[]) => list.map((r) => (r.id === id ? row : r));
    const avatarUrls = { ...this.state.avatarUrls };
    if (input.removePhoto) delete avatarUrls[id];
    this.set({ clients: replace(this.state.clients), archived: replace(this.state.archived), contacts: { ...this.state.contacts, [id]: [...keep, ...inserted] }, avatarUrls });
    void this.refreshAvatars();
    this.deps.announce();
    return { ok: true, message };
  }

  async archiveClient(id: string): Promise<OpResult & { deletedExample?: boolean }> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const { userId } = auth;
    const s = this.deps.strings();
    const before = { clients: this.state.clients, archived: this.state.archived };
    const row = before.clients.find((r) => r.id === id);
    if (row?.is_demo) {
      this.set({ clients: before.clients.filter((r) => r.id !== id) });
      const r = await callFunction('delete_client', { client_id: id }, undefined, this.deps.client);
      if (r.error) {
        if (this.current(userId)) this.set(before);
        return { ok: false, message: s.deleteFailed };
      }
      this.deps.announce();
      return { ok: true, message: s.exampleDeleted, deletedExample: true };
    }
    const at = new Date(this.now()).toISOString();
    if (row) {
      this.set({ clients: before.clients.filter((r) => r.id !== id), archived: sortArchived([{ ...row, archived_at: at }, ...before.archived]) });
      this.cacheOrder(this.state.clients);
    }
    const up = await this.deps.client.from('clients').update({ archived_at: at }).eq('id', id).eq('therapist_id', userId).select('id');
    if (up.error || !up.data || up.data.length === 0) {
      if (this.current(userId)) {
        this.set(before);
        this.cacheOrder(before.clients);
      }
      return { ok: false, message: up.error ? clientWriteError(up.error.message, s) : s.saveFailed };
    }
    this.deferScheduleClear(id);
    if (!row) void this.load();
    this.deps.announce();
    return { ok: true, message: s.archived };
  }

  /** Upcoming appointments are cleared only once the Restore window has passed. */
  private deferScheduleClear(id: string) {
    const entry: { timer: ReturnType<typeof setTimeout> | null; undo: ScheduleUndo | null; done: Promise<void> | null } = { timer: null, undo: null, done: null };
    entry.timer = setTimeout(() => {
      entry.timer = null;
      entry.done = this.deps
        .clearUpcoming(id)
        .then((undo) => {
          entry.undo = undo;
        })
        .catch((e: unknown) => this.deps.log(`archive_clear_schedule_failed ${e instanceof Error ? e.message : String(e)}`));
    }, this.deps.restoreWindowMs ?? 6000);
    this.pendingClears.set(id, entry);
  }

  async restoreClient(id: string): Promise<OpResult> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const { userId } = auth;
    const s = this.deps.strings();
    const before = { clients: this.state.clients, archived: this.state.archived };
    const row = before.archived.find((r) => r.id === id);
    if (row) {
      const clients = sortActive([...before.clients, { ...row, archived_at: null }]);
      this.set({ clients, archived: before.archived.filter((r) => r.id !== id) });
      this.cacheOrder(clients);
    }
    const up = await this.deps.client.from('clients').update({ archived_at: null }).eq('id', id).eq('therapist_id', userId).select('id');
    if (up.error || !up.data || up.data.length === 0) {
      if (this.current(userId)) {
        this.set(before);
        this.cacheOrder(before.clients);
      }
      return { ok: false, message: up.error ? clientWriteError(up.error.message, s) : s.saveFailed };
    }
    const pending = this.pendingClears.get(id);
    this.pendingClears.delete(id);
    if (pending?.timer) clearTimeout(pending.timer);
    else if (pending) {
      await pending.done;
      try {
        await pending.undo?.();
      } catch (e) {
        this.deps.log(`restore_schedule_failed ${e instanceof Error ? e.message : String(e)}`);
      }
    }
    this.deps.announce();
    return { ok: true, message: s.restored };
  }

  async deleteClient(id: string): Promise<OpResult> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const { userId } = auth;
    const s = this.deps.strings();
    const r = await callFunction('delete_client', { client_id: id }, undefined, this.deps.client);
    if (r.error) return { ok: false, message: r.error.code === 'client_has_processing_sessions' ? s.deleteProcessing : s.deleteFailed };
    if (this.current(userId)) {
      const contacts = { ...this.state.contacts };
      delete contacts[id];
      const avatarUrls = { ...this.state.avatarUrls };
      delete avatarUrls[id];
      this.set({ archived: this.state.archived.filter((x) => x.id !== id), clients: this.state.clients.filter((x) => x.id !== id), contacts, avatarUrls });
    }
    this.deps.announce();
    return { ok: true, message: s.deleted };
  }

  /** Moves a regular client to `toIndex` among the others; the old order returns on failure. */
  async reorderClient(id: string, toIndex: number): Promise<OpResult> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const { userId } = auth;
    const s = this.deps.strings();
    const before = this.state.clients;
    const regular = before.filter((r) => !r.is_demo);
    const placed = placeClient(regular.map((r) => ({ id: r.id, orderPosition: r.client_order_position ?? null })), id, toIndex);
    if (!placed) return { ok: false, message: s.reorderFailed };
    const pos = new Map(placed.changed.map((x) => [x.id, x.position]));
    const moved = regular.find((r) => r.id === id) as ClientRow;
    const others = regular.filter((r) => r.id !== id);
    const nextRegular = [...others.slice(0, toIndex), moved, ...others.slice(toIndex)].map((r) => (pos.has(r.id) ? { ...r, client_order_position: pos.get(r.id) } : r));
    const next = [...nextRegular, ...before.filter((r) => r.is_demo)];
    this.set({ clients: next });
    this.cacheOrder(next);
    for (const ch of placed.changed) {
      const r = await this.deps.client.rpc('reorder_client', { p_client_id: ch.id, p_client_order_position: ch.position });
      if (r.error) {
        if (this.current(userId)) {
          this.set({ clients: before });
          this.cacheOrder(before);
        }
        return { ok: false, message: s.reorderFailed };
      }
    }
    await this.deps.client.from('therapist_profiles').update({ client_sort_mode: 'manual' }).eq('id', userId);
    this.deps.announce();
    return { ok: true, message: '' };
  }

  async deleteSession(id: string): Promise<OpResult> {
    const auth = this.signedIn();
    if (!('userId' in auth)) return auth;
    const s = this.deps.strings();
    const r = await callFunction('delete_session', { session_id: id }, undefined, this.deps.client);
    if (r.error) return { ok: false, message: s.sessionDeleteFailed };
    void this.load();
    return { ok: true, message: s.sessionDeleted };
  }

  /** Reloads after the example client came back and puts it in the list at once. */
  async demoRestored(clientId: string): Promise<void> {
    const r = await this.deps.client.from('clients').select('*').eq('id', clientId).maybeSingle();
    if (!r.error && r.data && !this.state.clients.some((c) => c.id === clientId)) this.set({ clients: sortActive([...this.state.clients, r.data as ClientRow]) });
    await this.load();
  }

  /** Brings the example client back; the answer is its id. */
  async restoreDemo(): Promise<{ data: string | null; error: boolean }> {
    const r = await this.deps.client.rpc('restore_demo');
    if (r.error || typeof r.data !== 'string') return { data: null, error: true };
    await this.demoRestored(r.data);
    this.deps.announce();
    return { data: r.data, error: false };
  }

  /** Rows to show while the first load runs. */
  reset() {
    this.loadSeq += 1;
    for (const p of this.pendingClears.values()) if (p.timer) clearTimeout(p.timer);
    this.pendingClears.clear();
    this.state = { userId: null, ...EMPTY };
    this.listeners.forEach((l) => l());
  }
}
