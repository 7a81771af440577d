import { describe, expect, it } from 'vitest';
import { readColleagueDraft, telegramShareUrl, whatsappShareUrl } from '@/features/website/lib/colleagues';

describe('colleague invitation', () => {
  it.each([
    [200, { state: 'ok', token: 't0k3n', name: 'Olga' }, { ok: true, token: 't0k3n', name: 'Olga' }],
    [200, { state: 'no_sources' }, { ok: false, code: 'no_sources' }],
    [200, { state: 'opted_out' }, { ok: false, code: 'opted_out' }],
    [429, { state: 'ok', token: 'x' }, { ok: false, code: 'rate_limited' }],
    [200, { state: 'ok' }, { ok: false, code: 'failed' }],
    [500, { state: 'no_sources' }, { ok: false, code: 'failed' }],
    [200, 'nope', { ok: false, code: 'failed' }],
  ])('HTTP %i with %j reads as %j', (status, body, want) => {
    expect(readColleagueDraft(status, body)).toEqual(want);
  });

  it('shares the draft address as Telegram url and the whole message on WhatsApp', () => {
    const draft = 'https://vantor.app/i/abc';
    const message = `Olga, hi! I made you a draft: ${draft} — mine is vantor.app/anna`;
    const tg = new URL(telegramShareUrl(message, draft));
    expect(tg.origin + tg.pathname).toBe('https://t.me/share/url');
    expect(tg.searchParams.get('url')).toBe(draft);
    expect(tg.searchParams.get('text')).toBe('Olga, hi! I made you a draft:  — mine is vantor.app/anna');
    expect(new URL(whatsappShareUrl(message)).searchParams.get('text')).toBe(message);
  });
});
