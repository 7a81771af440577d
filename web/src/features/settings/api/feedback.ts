// Sending a bug report or an idea from the help centre: attachments first, then the message.
import type { SupabaseClient } from '@supabase/supabase-js';
import { attachmentPath } from '../lib/attachments';

export const FEEDBACK_BUCKET = 'feedback-attachments';

export type FeedbackKind = 'bug' | 'feature';
export type FeedbackResult = 'sent' | 'empty_message' | 'upload_failed' | 'send_failed';

export interface FeedbackDeps {
  /** Stores one file; false when it could not. Never overwrites. */
  upload(path: string, file: File): Promise<boolean>;
  submit(body: Record<string, unknown>): Promise<boolean>;
}

export function cloudFeedback(client: SupabaseClient): FeedbackDeps {
  return {
    async upload(path, file) {
      const { error } = await client.storage.from(FEEDBACK_BUCKET).upload(path, file, { upsert: false, contentType: file.type || undefined });
      return !error;
    },
    async submit(body) {
      const { error } = await client.functions.invoke('submit_feedback', { body });
      return !error;
    },
  };
}

/**
 * Uploads the files one by one and stops at the first failure (files stored before stay); only then
 * sends the message with their paths.
 */
export async function sendFeedback(
  deps: FeedbackDeps,
  m: { userId: string | null; kind: FeedbackKind; message: string; locale: string; files: readonly File[]; sentAtMs: number },
): Promise<FeedbackResult> {
  const message = m.message.trim();
  if (!message) return 'empty_message';
  const paths: string[] = [];
  if (m.files.length && !m.userId) return 'upload_failed';
  for (const [i, f] of m.files.entries()) {
    const path = attachmentPath(m.userId as string, m.sentAtMs, i, f.name);
    let ok = false;
    try {
      ok = await deps.upload(path, f);
    } catch {
      ok = false;
    }
    if (!ok) return 'upload_failed';
    paths.push(path);
  }
  try {
    const ok = await deps.submit({ type: m.kind, message, locale: m.locale, attachment_paths: paths, origin: 'help_center' });
    return ok ? 'sent' : 'send_failed';
  } catch {
    return 'send_failed';
  }
}

/** The help site's path for a locale: its own language where the site has one, else the root. */
export function helpPath(locale: string): string {
  if (locale === 'pt-BR') return '/pt-BR';
  const lang = locale.split('-')[0];
  return ['ru', 'es', 'pt', 'uk', 'de', 'fr'].includes(lang) ? `/${lang}` : '/';
}
