// The notices around the client feedback link: a client was archived, and new reviews on the site.
import type { Toast } from '@/lib/toast';
import type { ClientFeedbackStrings } from '@/i18n/locales/en/clientFeedback';

export const ARCHIVE_TOAST_KEY = 'vaxo:client-feedback-archive';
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
    actions: [
      {
        label: s.sioCopyText,
        onClick: () =>
          void d.copyText(clientId).then((ok) =>
            d.show(ok ? { key: ARCHIVE_TOAST_KEY, message: s.textCopied, color: 'positive' } : { key: ARCHIVE_TOAST_KEY, message: s.copyFailed, color: 'critical' }),
          ),
      },
    ],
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
