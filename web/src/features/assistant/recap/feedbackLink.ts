// The client feedback link and when to offer sending it.
import type { SupabaseClient } from '@supabase/supabase-js';

export const OFFER_PAUSE_MS = 604_800_000;
export const MIN_SESSIONS = 4;
export const MAX_DISMISSALS = 10;
const TOKEN = /^[A-Za-z0-9_-]{22,64}$/;

export interface FeedbackLink {
  token: string;
  active: boolean;
  url: string;
}

export type FeedbackLinkResult = { link: FeedbackLink } | { error: 'invalid_link' | 'request_failed' | 'link_disabled' };

export function readLink(reply: unknown, webHost: string): FeedbackLink | null {
  const r = (Array.isArray(reply) ? reply[0] : reply) as { token?: unknown; active?: unknown } | null;
  if (!r || typeof r.token !== 'string' || !TOKEN.test(r.token) || typeof r.active !== 'boolean') return null;
  return { token: r.token, active: r.active, url: `${webHost.replace(/\/+$/u, '')}/f/${r.token}` };
}

export class FeedbackLinks {
  private cached: FeedbackLink | null = null;

  constructor(
    private readonly sb: SupabaseClient,
    private readonly webHost: string,
  ) {}

  /** Signing in, out or as another user drops the cached link. */
  reset(): void {
    this.cached = null;
  }

  async link(action: 'get' | 'enable' | 'disable' | 'rotate' = 'get'): Promise<FeedbackLinkResult> {
    if (action === 'get' && this.cached) return { link: this.cached };
    const { data, error } = await this.sb.rpc('client_feedback_link', { p_action: action });
    if (error) return { error: 'request_failed' };
    const link = readLink(data, this.webHost);
    if (!link) return { error: 'invalid_link' };
    this.cached = link;
    return { link };
  }

  /**
   * Copies the link (or a text made from a template with "{url}"), recording the copy for a client.
   * The clipboard write starts at once and waits for the text.
   */
  async copy(
    kind: 'link' | 'text',
    options: { template?: string; via: string; clientId?: string | null; copy: (text: Promise<string>) => Promise<void>; track: (e: string, p: Record<string, unknown>) => void; now?: () => number },
  ): Promise<{ ok: true } | { ok: false; error: string }> {
    let problem: string | null = null;
    const text = this.link('get').then((r) => {
      if ('error' in r) problem = r.error;
      else if (!r.link.active) problem = 'link_disabled';
      if (problem) throw new Error(problem);
      const { url } = (r as { link: FeedbackLink }).link;
      return kind === 'text' && options.template ? options.template.replace(/\{url\}/g, url) : url;
    });
    try {
      await options.copy(text);
    } catch {
      await text.catch(() => undefined);
      return { ok: false, error: problem ?? 'clipboard_denied' };
    }
    options.track('feedback_link_copied', { via: options.via, kind });
    if (options.clientId) {
      const uid = (await this.sb.auth.getSession()).data.session?.user.id;
      if (uid) {
        await this.sb
          .from('client_feedback_invites')
          .upsert({ therapist_id: uid, client_id: options.clientId, copied_at: new Date((options.now ?? Date.now)()).toISOString() }, { onConflict: 'therapist_id,client_id' });
      }
    }
    return { ok: true };
  }

  async summary(months: number): Promise<unknown | null> {
    const { data, error } = await this.sb.rpc('client_feedback_summary', { p_months: months });
    if (error) return null;
    const state = (data as { state?: unknown } | null)?.state;
    return state === 'empty' || state === 'below' || state === 'full' ? data : null;
  }

  async hide(id: string): Promise<boolean> {
    const { data, error } = await this.sb.rpc('client_feedback_hide', { p_id: id });
    return !error && data === true;
  }
}

export interface Invite {
  clientId: string;
  copiedAt: string | null;
  dismissedCount: number;
  dismissedAt: string | null;
  offeredAt: string | null;
}

export interface OfferInput {
  noteReady: boolean;
  linkActive: boolean;
  sessionCount: number;
  /** This client's invite, if any. */
  invite: Invite | null;
  /** The latest offer to any client. */
  lastOfferAt: number | null;
  /** The latest session with this client that took place. */
  lastSessionAt: number | null;
  now: number;
}

/** Whether to offer sending the feedback link for a client now. */
export function shouldOffer(i: OfferInput): boolean {
  if (!i.noteReady || !i.linkActive || i.sessionCount < MIN_SESSIONS) return false;
  if (i.invite?.copiedAt) return false;
  if (i.lastOfferAt !== null && i.now - i.lastOfferAt < OFFER_PAUSE_MS) return false;
  const dismissed = i.invite?.dismissedCount ?? 0;
  if (dismissed === 0) return true;
  if (dismissed >= 2) return false;
  const at = i.invite?.dismissedAt ? Date.parse(i.invite.dismissedAt) : Number.NaN;
  return i.lastSessionAt !== null && Number.isFinite(at) && i.lastSessionAt > at;
}

export class FeedbackInvites {
  constructor(
    private readonly sb: SupabaseClient,
    private readonly now: () => number = Date.now,
  ) {}

  private async uid(): Promise<string | null> {
    return (await this.sb.auth.getSession()).data.session?.user.id ?? null;
  }

  async list(): Promise<Invite[]> {
    const uid = await this.uid();
    if (!uid) return [];
    const { data, error } = await this.sb.from('client_feedback_invites').select('client_id, copied_at, dismissed_count, dismissed_at, offered_at').eq('therapist_id', uid);
    if (error || !Array.isArray(data)) return [];
    return (data as Array<Record<string, unknown>>).map((r) => ({
      clientId: String(r.client_id),
      copiedAt: (r.copied_at as string | null) ?? null,
      dismissedCount: Number(r.dismissed_count ?? 0) || 0,
      dismissedAt: (r.dismissed_at as string | null) ?? null,
      offeredAt: (r.offered_at as string | null) ?? null,
    }));
  }

  async forClient(clientId: string): Promise<Invite | null> {
    return (await this.list()).find((i) => i.clientId === clientId) ?? null;
  }

  /** The latest offer to any client, for the seven-day pause. */
  async lastOfferAt(): Promise<number | null> {
    const times = (await this.list()).map((i) => (i.offeredAt ? Date.parse(i.offeredAt) : Number.NaN)).filter(Number.isFinite);
    return times.length ? Math.max(...times) : null;
  }

  async dismiss(clientId: string): Promise<boolean> {
    const uid = await this.uid();
    if (!uid) return false;
    const current = await this.forClient(clientId);
    const count = Math.min(MAX_DISMISSALS, (current?.dismissedCount ?? 0) + 1);
    const { error } = await this.sb
      .from('client_feedback_invites')
      .upsert({ therapist_id: uid, client_id: clientId, dismissed_count: count, dismissed_at: new Date(this.now()).toISOString() }, { onConflict: 'therapist_id,client_id' });
    return !error;
  }

  async offered(clientId: string): Promise<boolean> {
    const uid = await this.uid();
    if (!uid) return false;
    const { error } = await this.sb
      .from('client_feedback_invites')
      .upsert({ therapist_id: uid, client_id: clientId, offered_at: new Date(this.now()).toISOString() }, { onConflict: 'therapist_id,client_id' });
    return !error;
  }
}
