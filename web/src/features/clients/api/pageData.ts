// One load of the client page: the client, the lists around it, its sessions, files, portrait and layout.
import type { SupabaseClient } from '@supabase/supabase-js';
import { signAvatars } from './pickerClients';
import type { BlockContent } from '../portrait/blockContent';
import type { PreferenceRow } from '../portrait/catalog';

export const CLIENT_COLUMNS =
  'id, therapist_id, display_name, contact, email, pronouns, avatar_path, avatar_updated_at, started_on, method_override, methodology_id, manual_pattern_notes, client_under_ru_regime, client_order_position, archived_at, is_demo, overview_dirty_at, overview_generation_started_at, created_at, updated_at';
export const SESSION_COLUMNS =
  'id, therapist_id, client_id, source_kind, capture_source, session_date, status, audio_bucket, audio_path, audio_mime_type, upload_finalized_at, transcribed_at, audio_deleted_at, failed_at, failure_code, ai_title, title, note_status, is_demo, is_multichannel, methodology_id, created_at, updated_at';
export const LIST_LIMIT = 1000;
export const THERAPIST_AVATAR_BUCKET = 'therapist-avatars';

export interface ClientRow {
  id: string;
  therapist_id: string;
  display_name: string | null;
  contact: string | null;
  email: string | null;
  pronouns: string | null;
  avatar_path: string | null;
  avatar_updated_at: string | null;
  started_on: string | null;
  method_override: string | null;
  methodology_id: string | null;
  manual_pattern_notes: string | null;
  client_under_ru_regime: boolean | null;
  client_order_position: number | null;
  archived_at: string | null;
  is_demo: boolean | null;
  overview_dirty_at: string | null;
  overview_generation_started_at: string | null;
  created_at: string;
  updated_at: string | null;
}

export interface SessionRow {
  id: string;
  client_id: string | null;
  session_date: string | null;
  status: string;
  title: string | null;
  ai_title: string | null;
  failure_code: string | null;
  audio_deleted_at: string | null;
  created_at: string;
  [column: string]: unknown;
}

export interface ClientFileRow {
  id: string;
  client_id: string;
  storage_bucket: string;
  storage_path: string;
  original_name: string;
  mime_type: string;
  size_bytes: number | null;
  actual_size_bytes: number | null;
  status: string;
  failure_code: string | null;
  stt_submitted_at: string | null;
  is_multichannel: boolean | null;
  quality_flags: string[] | null;
  uploaded_at: string | null;
  created_at: string;
  [column: string]: unknown;
}

export interface ContactRow {
  id: string;
  client_id: string;
  contact_type: string;
  value: string;
  is_primary: boolean | null;
  sort_order: number | null;
  created_at: string;
}

export interface ContactItem {
  id: string;
  isPrimary: boolean;
  label: string | null;
  sortOrder: number;
  type: string;
  value: string;
}

export interface ClientListItem {
  id: string;
  archivedAt: string | null;
  avatarSrc: string | null;
  clientUnderRuRegime: boolean;
  displayName: string;
  email: string | null;
  isDemo: boolean;
  manualPatternNotes: string | null;
  methodOverride: string | null;
  orderPosition: number | null;
  pronouns: string | null;
  startedOn: string | null;
  contacts?: ContactItem[];
}

export interface MethodologyRow {
  id: string;
  slug: string;
  name?: string | null;
  sort_order?: number | null;
}

export interface NoteRow {
  id: string;
  session_id: string;
  created_at: string;
  body: string | null;
  edited_body: string | null;
}

export interface TranscriptRow {
  id: string;
  session_id: string;
  duration_seconds: number | null;
}

export interface SummaryRow {
  client_id: string;
  method_type: string | null;
  methodology_id: string | null;
  body: string | null;
  structure: unknown;
  summary_source: string | null;
  quality_flags: string[] | null;
  [column: string]: unknown;
}

export interface ProfileRow {
  id: string;
  default_method?: string | null;
  languages?: unknown;
  avatar_path?: string | null;
  [column: string]: unknown;
}

export interface ClientPageData {
  client: ClientRow & { avatarUrl: string | null };
  clients: ClientListItem[];
  archivedClients: ClientListItem[];
  contacts: ContactItem[];
  sessions: SessionRow[];
  files: ClientFileRow[];
  notes: NoteRow[];
  transcripts: TranscriptRow[];
  summary: SummaryRow | null;
  overviewPreferences: PreferenceRow[];
  blockContent: BlockContent;
  methodologies: MethodologyRow[];
  userMethodologyIds: string[];
  profile: ProfileRow;
  therapistAvatarUrl: string | null;
  /** Set on data handed out before the load finished; such data is never cached. */
  partial?: boolean;
}

export type ClientPageResult = { status: 'ready'; data: ClientPageData } | { status: 'error' | 'profile_missing' | 'missing' };

/** Rows every client of one user shares; read once when several clients load together. */
export interface BaseRows {
  profile: ProfileRow | null;
  active: ClientRow[];
  archived: ClientRow[];
  methodologies: MethodologyRow[];
  userMethodologyIds: string[];
  preferences: PreferenceRow[];
}

type Read<T> = { data: T | null; error: unknown };

export function contactItem(r: ContactRow): ContactItem {
  return { id: r.id, isPrimary: r.is_primary === true, label: null, sortOrder: r.sort_order ?? 0, type: r.contact_type, value: r.value };
}

export function clientListItem(r: ClientRow, avatars: ReadonlyMap<string, string>): ClientListItem {
  return {
    id: r.id,
    archivedAt: r.archived_at,
    avatarSrc: avatars.get(r.id) ?? null,
    clientUnderRuRegime: r.client_under_ru_regime === true,
    displayName: r.display_name ?? '',
    email: r.email,
    isDemo: r.is_demo === true,
    manualPatternNotes: r.manual_pattern_notes,
    methodOverride: r.method_override,
    orderPosition: r.client_order_position,
    pronouns: r.pronouns,
    startedOn: r.started_on,
  };
}

export function preferenceRow(r: Record<string, unknown>): PreferenceRow {
  return {
    blockKey: String(r.block_key ?? ''),
    methodologyId: typeof r.methodology_id === 'string' ? r.methodology_id : null,
    enabled: r.enabled === true,
    sortOrder: typeof r.sort_order === 'number' ? r.sort_order : 0,
    width: r.width === 'half' ? 'half' : 'full',
    added: r.added === true,
  };
}

let sharedMethodologies: Promise<Read<MethodologyRow[]>> | null = null;

/** The methodology list is read once per page life; a failed read is tried again next time. */
function methodologies(sb: SupabaseClient): Promise<Read<MethodologyRow[]>> {
  if (!sharedMethodologies) {
    const p = Promise.resolve(sb.from('methodologies').select('id, slug, name, sort_order').order('sort_order', { ascending: true })) as Promise<Read<MethodologyRow[]>>;
    sharedMethodologies = p.then((r) => {
      if (r.error) sharedMethodologies = null;
      return r;
    });
  }
  return sharedMethodologies;
}

export function resetSharedMethodologiesForTests(): void {
  sharedMethodologies = null;
}

const activeClientsQuery = (sb: SupabaseClient) =>
  sb
    .from('clients')
    .select(CLIENT_COLUMNS)
    .is('archived_at', null)
    .order('client_order_position', { ascending: true, nullsFirst: false })
    .order('created_at', { ascending: true });
const archivedClientsQuery = (sb: SupabaseClient) =>
  sb.from('clients').select(CLIENT_COLUMNS).not('archived_at', 'is', null).order('archived_at', { ascending: false });

/** Reads the rows shared by every client of this user; errors come back as thrown values. */
export async function readBaseRows(sb: SupabaseClient, userId: string): Promise<BaseRows> {
  const [profile, active, archived, methods, mine, prefs] = await Promise.all([
    sb.from('therapist_profiles').select('*').eq('id', userId).maybeSingle(),
    activeClientsQuery(sb),
    archivedClientsQuery(sb),
    methodologies(sb),
    sb.from('user_methodologies').select('methodology_id').eq('user_id', userId),
    sb.from('user_overview_preferences').select('block_key, methodology_id, enabled, sort_order, width, added').order('sort_order', { ascending: true }),
  ]);
  const failed = [profile, active, archived, methods, mine, prefs].find((r) => r.error);
  if (failed) throw failed.error;
  return {
    profile: (profile.data as ProfileRow | null) ?? null,
    active: (active.data ?? []) as ClientRow[],
    archived: (archived.data ?? []) as ClientRow[],
    methodologies: (methods.data ?? []) as MethodologyRow[],
    userMethodologyIds: ((mine.data ?? []) as { methodology_id: string }[]).map((r) => r.methodology_id),
    preferences: ((prefs.data ?? []) as Record<string, unknown>[]).map(preferenceRow),
  };
}

async function readBlockContent(sb: SupabaseClient, clientId: string): Promise<BlockContent> {
  const [blocks, segments] = await Promise.all([
    sb.from('client_block_content').select('*').eq('client_id', clientId),
    sb.from('client_summary_segments').select('*').eq('client_id', clientId),
  ]);
  return { blocks: blocks.error ? [] : ((blocks.data ?? []) as BlockContent['blocks']), segments: segments.error ? [] : ((segments.data ?? []) as BlockContent['segments']) };
}

async function signOne(sb: SupabaseClient, bucket: string, path: string | null | undefined): Promise<string | null> {
  if (!path) return null;
  try {
    const { data } = await sb.storage.from(bucket).createSignedUrl(path, 3600);
    return data?.signedUrl ?? null;
  } catch {
    return null;
  }
}

export interface ClientListSnapshot {
  clientRows: ClientRow[];
  archivedRows: ClientRow[];
  profile: ProfileRow;
  avatarUrls: Record<string, string>;
  therapistAvatarUrl: string | null;
}

export interface FetchOptions {
  onEarly?: (data: ClientPageData) => void;
  base?: BaseRows;
  signal?: AbortSignal;
  onSnapshot?: (s: ClientListSnapshot) => void;
}

export async function fetchClientPageData(sb: SupabaseClient, clientId: string, userId: string, opts: FetchOptions = {}): Promise<ClientPageResult> {
  try {
    const [base, client, contacts, summary, sessions, files, blockContent] = await Promise.all([
      opts.base ? Promise.resolve(opts.base) : readBaseRows(sb, userId),
      sb.from('clients').select(CLIENT_COLUMNS).eq('id', clientId).maybeSingle(),
      sb.from('client_contacts').select('*').eq('client_id', clientId).order('sort_order', { ascending: true }).order('created_at', { ascending: true }),
      sb.from('client_summaries').select('*').eq('client_id', clientId).maybeSingle(),
      sb.from('sessions').select(SESSION_COLUMNS).eq('client_id', clientId).order('session_date', { ascending: false }).order('created_at', { ascending: false }).limit(LIST_LIMIT),
      sb.from('client_files').select('*').eq('client_id', clientId).order('uploaded_at', { ascending: false }).limit(LIST_LIMIT),
      readBlockContent(sb, clientId),
    ]);
    if (opts.signal?.aborted) return { status: 'error' };
    if ([client, contacts, summary, sessions, files].some((r) => r.error)) return { status: 'error' };
    if (!base.profile) return { status: 'profile_missing' };
    if (!client.data) return { status: 'missing' };
    const clientRow = client.data as ClientRow;
    const sessionRows = (sessions.data ?? []) as SessionRow[];
    const none = new Map<string, string>();
    const data: ClientPageData = {
      client: { ...clientRow, avatarUrl: null },
      clients: base.active.map((r) => clientListItem(r, none)),
      archivedClients: base.archived.map((r) => clientListItem(r, none)),
      contacts: ((contacts.data ?? []) as ContactRow[]).map(contactItem),
      sessions: sessionRows,
      files: (files.data ?? []) as ClientFileRow[],
      notes: [],
      transcripts: [],
      summary: (summary.data as SummaryRow | null) ?? null,
      overviewPreferences: base.preferences,
      blockContent,
      methodologies: base.methodologies,
      userMethodologyIds: base.userMethodologyIds,
      profile: base.profile,
      therapistAvatarUrl: null,
    };
    opts.onEarly?.({ ...data, partial: true });
    const untitled = sessionRows.filter((s) => !s.ai_title).map((s) => s.id);
    const allIds = sessionRows.map((s) => s.id);
    const listed = [clientRow, ...base.active.filter((r) => r.id !== clientRow.id), ...base.archived.filter((r) => r.id !== clientRow.id)];
    const [notes, transcripts, avatars, therapistAvatarUrl] = await Promise.all([
      untitled.length
        ? sb.from('notes').select('id, session_id, created_at, body, edited_body').in('session_id', untitled).order('created_at', { ascending: false })
        : Promise.resolve({ data: [], error: null }),
      allIds.length ? sb.from('transcripts').select('id, session_id, duration_seconds').in('session_id', allIds) : Promise.resolve({ data: [], error: null }),
      signAvatars(sb, listed),
      signOne(sb, THERAPIST_AVATAR_BUCKET, base.profile.avatar_path),
    ]);
    if (opts.signal?.aborted) return { status: 'error' };
    const result: ClientPageData = {
      ...data,
      client: { ...clientRow, avatarUrl: avatars.get(clientRow.id) ?? null },
      clients: base.active.map((r) => clientListItem(r, avatars)),
      archivedClients: base.archived.map((r) => clientListItem(r, avatars)),
      notes: notes.error ? [] : ((notes.data ?? []) as NoteRow[]),
      transcripts: transcripts.error ? [] : ((transcripts.data ?? []) as TranscriptRow[]),
      therapistAvatarUrl,
    };
    opts.onSnapshot?.({
      clientRows: base.active,
      archivedRows: base.archived,
      profile: base.profile,
      avatarUrls: Object.fromEntries(avatars),
      therapistAvatarUrl,
    });
    return { status: 'ready', data: result };
  } catch {
    return { status: 'error' };
  }
}

/** Both client lists with their contacts, for the palette and the editor; any error gives two empty lists. */
export async function loadClientListsWithContacts(sb: SupabaseClient): Promise<{ clients: ClientListItem[]; archivedClients: ClientListItem[] }> {
  const empty = { clients: [], archivedClients: [] };
  try {
    const [active, archived] = await Promise.all([activeClientsQuery(sb), archivedClientsQuery(sb)]);
    if (active.error || archived.error) return empty;
    const rows = [...((active.data ?? []) as ClientRow[]), ...((archived.data ?? []) as ClientRow[])];
    const [avatars, contacts] = await Promise.all([
      signAvatars(sb, rows),
      rows.length
        ? sb.from('client_contacts').select('*').in('client_id', rows.map((r) => r.id)).order('sort_order', { ascending: true }).order('created_at', { ascending: true })
        : Promise.resolve({ data: [], error: null }),
    ]);
    if (contacts.error) return empty;
    const byClient = new Map<string, ContactItem[]>();
    for (const c of (contacts.data ?? []) as ContactRow[]) byClient.set(c.client_id, [...(byClient.get(c.client_id) ?? []), contactItem(c)]);
    const item = (r: ClientRow) => ({ ...clientListItem(r, avatars), contacts: byClient.get(r.id) ?? [] });
    return { clients: ((active.data ?? []) as ClientRow[]).map(item), archivedClients: ((archived.data ?? []) as ClientRow[]).map(item) };
  } catch {
    return empty;
  }
}

export interface ContactForm {
  phone?: string;
  whatsapp?: string;
  telegram?: string;
}

const FORM_CONTACTS: [keyof ContactForm, number][] = [
  ['phone', 10],
  ['whatsapp', 20],
  ['telegram', 30],
];

export function contactRowsFromForm(clientId: string, form: ContactForm, therapistId: string) {
  return FORM_CONTACTS.filter(([k]) => (form[k] ?? '').trim() !== '').map(([k, order]) => ({
    client_id: clientId,
    contact_type: k,
    is_primary: k === 'phone',
    normalized_value: null,
    sort_order: order,
    therapist_id: therapistId,
    value: (form[k] ?? '').trim(),
  }));
}
