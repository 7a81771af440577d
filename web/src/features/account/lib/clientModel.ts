// Client rows as the cloud keeps them and the view model the main shell shows.

export interface ClientRow {
  id: string;
  display_name: string;
  email?: string | null;
  pronouns?: string | null;
  started_on?: string | null;
  method_override?: string | null;
  manual_pattern_notes?: string | null;
  client_under_ru_regime?: boolean | null;
  archived_at?: string | null;
  avatar_path?: string | null;
  avatar_updated_at?: string | null;
  client_order_position?: number | null;
  is_demo?: boolean | null;
  created_at?: string | null;
  updated_at?: string | null;
}

export type ContactType = 'phone' | 'whatsapp' | 'telegram';

export interface ContactRow {
  id: string;
  client_id: string;
  contact_type: string;
  value: string;
  normalized_value?: string | null;
  label?: string | null;
  is_primary?: boolean | null;
  sort_order?: number | null;
  created_at?: string | null;
}

export interface ClientContact {
  id: string;
  type: string;
  value: string;
  label: string | null;
  isPrimary: boolean;
  sortOrder: number;
}

export interface ClientView {
  id: string;
  displayName: string;
  email: string | null;
  pronouns: string | null;
  startedOn: string | null;
  methodOverride: string | null;
  manualPatternNotes: string | null;
  clientUnderRuRegime: boolean;
  contacts: ClientContact[];
  archivedAt: string | null;
  avatarSrc?: string;
  orderPosition: number | null;
  isDemo: boolean;
}

export interface SessionSummary {
  id: string;
  clientId: string | null;
  createdAt: string;
  sessionDate: string;
  durationSeconds: number | null;
  detail: string | null;
}

const finite = (n: unknown): number => (typeof n === 'number' && Number.isFinite(n) ? n : Infinity);

/** Active clients: ascending position (missing last), ties by creation time. */
export function sortActive<T extends ClientRow>(rows: readonly T[]): T[] {
  return [...rows].sort((a, b) => {
    const pa = finite(a.client_order_position);
    const pb = finite(b.client_order_position);
    if (pa !== pb) return pa < pb ? -1 : 1;
    const ca = a.created_at ?? '';
    const cb = b.created_at ?? '';
    return ca < cb ? -1 : ca > cb ? 1 : 0;
  });
}

/** Archived clients: newest archive first. */
export function sortArchived<T extends ClientRow>(rows: readonly T[]): T[] {
  const at = (r: ClientRow) => (r.archived_at ? Date.parse(r.archived_at) || 0 : 0);
  return [...rows].sort((a, b) => at(b) - at(a));
}

/** Ids of the cached order first, in that order, then the rest as they were. */
export function applyCachedOrder<T extends { id: string }>(rows: readonly T[], order: readonly string[]): T[] {
  const byId = new Map(rows.map((r) => [r.id, r]));
  const first = order.map((id) => byId.get(id)).filter((r): r is T => !!r);
  const taken = new Set(first.map((r) => r.id));
  return [...first, ...rows.filter((r) => !taken.has(r.id))];
}

/** The position a new client takes: after the largest finite one. */
export function nextOrderPosition(rows: readonly ClientRow[]): number {
  let max = 0;
  for (const r of rows) {
    const p = r.client_order_position;
    if (typeof p === 'number' && Number.isFinite(p) && p > max) max = p;
  }
  return max + 1024;
}

export function groupContacts(rows: readonly ContactRow[]): Map<string, ClientContact[]> {
  const out = new Map<string, ClientContact[]>();
  for (const r of rows) {
    const list = out.get(r.client_id) ?? [];
    list.push({ id: r.id, type: r.contact_type, value: r.value, label: r.label ?? null, isPrimary: !!r.is_primary, sortOrder: r.sort_order ?? 0 });
    out.set(r.client_id, list);
  }
  return out;
}

export function toClientView(row: ClientRow, contacts: ClientContact[] = [], avatarSrc?: string): ClientView {
  return {
    id: row.id,
    displayName: row.display_name,
    email: row.email ?? null,
    pronouns: row.pronouns ?? null,
    startedOn: row.started_on ?? null,
    methodOverride: row.method_override ?? null,
    manualPatternNotes: row.manual_pattern_notes ?? null,
    clientUnderRuRegime: !!row.client_under_ru_regime,
    contacts,
    archivedAt: row.archived_at ?? null,
    avatarSrc,
    orderPosition: typeof row.client_order_position === 'number' && Number.isFinite(row.client_order_position) ? row.client_order_position : null,
    isDemo: !!row.is_demo,
  };
}

export function toSessionSummary(row: Record<string, unknown>): SessionSummary | null {
  if (typeof row.id !== 'string') return null;
  const createdAt = typeof row.created_at === 'string' ? row.created_at : '';
  const date = typeof row.session_date === 'string' && row.session_date ? row.session_date : createdAt;
  const dur = typeof row.duration_seconds === 'number' && Number.isFinite(row.duration_seconds) ? row.duration_seconds : null;
  return {
    id: row.id,
    clientId: typeof row.client_id === 'string' ? row.client_id : null,
    createdAt,
    sessionDate: date,
    durationSeconds: dur,
    detail: typeof row.title === 'string' && row.title ? row.title : null,
  };
}
