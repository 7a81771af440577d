// The notices around the client feedback link: a client was archived, and new reviews on the site.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Toast, ToastAction } from '@/lib/toast';
import type { ClientFeedbackStrings } from '@/i18n/locales/en/clientFeedback';
import { shouldOffer, type FeedbackInvites, type FeedbackLinkResult } from '../recap/feedbackLink';

export const ARCHIVE_TOAST_KEY = 'vaxo:client-feedback-archive';
export const OFFER_TOAST_KEY = 'vaxo:client-feedback-offer';
export const REVIEWS_TOAST_KEY = 'vaxo:site-review-new';
export const REVIEWS_FIRST_MS = 20_000;
export const REVIEWS_EVERY_MS = 600_000;
export const ANNOUNCED_KEY = 'vantor:site-reviews:announced';

/** "Anna Maria Petrova" → "Anna P.": the first word and the last word's initial with a dot. */
export function shortName(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length < 2) return words[0] ?? '';
  return `${words[0]} ${Array.from(words.at(-1)!)[0]}.`;
}

/** "Copy text": copies the text with the link for the client and tells how it went in the same place. */
function copyTextAction(clientId: string, key: string, s: ClientFeedbackStrings, d: Pick<ArchiveDeps, 'copyText' | 'show'>): ToastAction {
  return {
    label: s.sioCopyText,
    onClick: () => void d.copyText(clientId).then((ok) => d.show(ok ? { key, message: s.textCopied, color: 'positive' } : { key, message: s.copyFailed, color: 'critical' })),
  };
}

export interface ArchiveDeps {
  strings: () => ClientFeedbackStrings;
  readClient: (clientId: string) => Promise<{ display_name: string | null; is_demo: boolean } | null>;
  inviteCopied: (clientId: string) => Promise<boolean>;
  linkActive: () => Promise<boolean>;
  copyText: (clientId: string) => Promise<boolean>;
  show: (t: Toast) => void;
}

/** After a client is archived: suggest asking for feedback, unless there is nothing to ask. */
export async function archivedClientNotice(clientId: string, d: ArchiveDeps): Promise<boolean> {
  const client = await d.readClient(clientId);
  const name = client?.display_name?.trim();
  if (!client || client.is_demo || !name) return false;
  if (await d.inviteCopied(clientId)) return false;
  if (!(await d.linkActive())) return false;
  const s = d.strings();
  d.show({
    key: ARCHIVE_TOAST_KEY,
    message: s.sioArchived.replace('{name}', shortName(name)),
    durationMs: 0,
    required: true,
    actions: [copyTextAction(clientId, ARCHIVE_TOAST_KEY, s, d)],
  });
  return true;
}

export interface ClientSessions {
  count: number;
  /** The latest of them that took place, or null. */
  lastAt: number | null;
}

/** How many sessions a client has and when the latest one that already took place was. */
export async function clientSessions(sb: SupabaseClient, clientId: string, now: number): Promise<ClientSessions | null> {
  const { data, error } = await sb.from('sessions').select('session_date').eq('client_id', clientId);
  if (error || !Array.isArray(data)) return null;
  const past = (data as Array<{ session_date: string | null }>).map((r) => Date.parse(r.session_date ?? '')).filter((t) => Number.isFinite(t) && t <= now);
  return { count: data.length, lastAt: past.length ? Math.max(...past) : null };
}

export interface FeedbackOfferDeps {
  strings: () => ClientFeedbackStrings;
  link: () => Promise<FeedbackLinkResult>;
  sessions: (clientId: string) => Promise<ClientSessions | null>;
  invites: Pick<FeedbackInvites, 'forClient' | 'lastOfferAt' | 'offered' | 'dismiss'>;
  /** Copies the text with the link, recording the copy for the client. */
  copyText: (clientId: string) => Promise<boolean>;
  show: (t: Toast) => void;
  track: (event: string, props: Record<string, unknown>) => void;
  now: () => number;
}

/**
 * After a ready note: offers copying the feedback link for this client when the offer rule allows
 * it. Closing the offer counts as a dismissal; copying records the copy.
 */
export async function offerFeedbackLink(clientId: string, d: FeedbackOfferDeps): Promise<boolean> {
  const [link, sessions, invite, lastOfferAt] = await Promise.all([d.link(), d.sessions(clientId), d.invites.forClient(clientId), d.invites.lastOfferAt()]);
  if (!sessions) return false;
  const offer = shouldOffer({
    noteReady: true,
    linkActive: 'link' in link && link.link.active,
    sessionCount: sessions.count,
    invite,
    lastOfferAt,
    lastSessionAt: sessions.lastAt,
    now: d.now(),
  });
  if (!offer) return false;
  // Without the record the seven-day pause would not hold, so no record, no offer.
  if (!(await d.invites.offered(clientId))) return false;
  const s = d.strings();
  d.track('feedback_offer_shown', {});
  d.show({
    key: OFFER_TOAST_KEY,
    title: s.title,
    message: s.subtitle,
    durationMs: 0,
    required: true,
    actions: [copyTextAction(clientId, OFFER_TOAST_KEY, s, d)],
    onDismiss: () => {
      d.track('feedback_offer_dismissed', {});
      void d.invites.dismiss(clientId);
    },
  });
  return true;
}

export interface ReviewDeps {
  userId: () => string | null;
  strings: () => ClientFeedbackStrings;
  visible: () => boolean;
  recording: () => boolean;
  /** The site's review notification setting is on and there are new submissions. */
  shouldCheck: () => Promise<boolean>;
  /** Up to 50 submissions with status "new", newest first. */
  newReviews: () => Promise<Array<{ created_at: string }> | null>;
  openReviews: () => void;
  show: (t: Toast) => void;
  storage: { get: (k: string) => string | null; set: (k: string, v: string) => void };
}

function readAnnounced(raw: string | null): Record<string, string> {
  try {
    const v: unknown = raw ? JSON.parse(raw) : {};
    return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, string>) : {};
  } catch {
    return {};
  }
}

/** One check: announces the new reviews that came after the time remembered for this user. */
export async function checkNewReviews(d: ReviewDeps): Promise<number> {
  const uid = d.userId();
  if (!uid || !d.visible() || d.recording()) return 0;
  if (!(await d.shouldCheck())) return 0;
  const rows = await d.newReviews();
  if (!rows?.length) return 0;
  const seen = readAnnounced(d.storage.get(ANNOUNCED_KEY));
  const since = Date.parse(seen[uid] ?? '');
  const fresh = rows.filter((r) => !(Date.parse(r.created_at) <= since));
  if (!fresh.length) return 0;
  const newest = fresh.reduce((a, r) => (Date.parse(r.created_at) > Date.parse(a) ? r.created_at : a), fresh[0].created_at);
  d.storage.set(ANNOUNCED_KEY, JSON.stringify({ ...seen, [uid]: newest }));
  const s = d.strings();
  d.show({ key: REVIEWS_TOAST_KEY, message: s.site.sioNew(fresh.length), durationMs: 0, required: true, actions: [{ label: s.site.sioCheck, onClick: d.openReviews }] });
  return fresh.length;
}

/** Checks 20 s after mount and then every 10 minutes; returns the stop. */
export function watchNewReviews(d: ReviewDeps): () => void {
  let every: ReturnType<typeof setInterval> | null = null;
  const first = setTimeout(() => {
    void checkNewReviews(d);
    every = setInterval(() => void checkNewReviews(d), REVIEWS_EVERY_MS);
  }, REVIEWS_FIRST_MS);
  return () => {
    clearTimeout(first);
    if (every) clearInterval(every);
  };
}
