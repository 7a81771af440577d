// The colleague invitation: the draft service's answer and the share addresses of the message.

export type ColleagueDraft =
  | { ok: true; token: string; name: string }
  | { ok: false; code: 'no_sources' | 'opted_out' | 'rate_limited' | 'failed' };

export const INVITE_LINKS_MAX = 3;
export const INVITE_MESSAGE_MAX = 2000;

/** The answer of `site_colleague_draft` (HTTP status and body) as a result. */
export function readColleagueDraft(status: number, body: unknown): ColleagueDraft {
  if (status === 429) return { ok: false, code: 'rate_limited' };
  const b = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  if (status >= 200 && status < 300) {
    if (b.state === 'ok' && typeof b.token === 'string' && b.token !== '') return { ok: true, token: b.token, name: typeof b.name === 'string' ? b.name : '' };
    if (b.state === 'no_sources' || b.state === 'opted_out') return { ok: false, code: b.state };
  }
  return { ok: false, code: 'failed' };
}

/** Telegram's share page: the draft address as the url, the rest of the message as text. */
export function telegramShareUrl(message: string, draftUrl: string): string {
  const text = message.split(draftUrl).join('').trim();
  return `https://t.me/share/url?url=${encodeURIComponent(draftUrl)}&text=${encodeURIComponent(text)}`;
}

/** WhatsApp's click-to-chat page with the whole message. */
export const whatsappShareUrl = (message: string) => `https://wa.me/?text=${encodeURIComponent(message)}`;
