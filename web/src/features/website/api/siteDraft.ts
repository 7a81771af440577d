// The wizard's anonymous calls: the site_draft server function and the public methods list.
import { cloudConfig } from '@/cloud/config';
import type { Method } from '@/features/profile';

export type DraftCallResult<T> = { ok: true; data: T } | { ok: false; code: 'not_configured' | 'request_failed' };

async function anonymous<T>(path: string, init: RequestInit & { headers?: Record<string, string> }): Promise<DraftCallResult<T>> {
  const cfg = cloudConfig();
  if (!cfg) return { ok: false, code: 'not_configured' };
  try {
    const res = await fetch(`${cfg.url.replace(/\/+$/, '')}${path}`, {
      ...init,
      headers: { apikey: cfg.key, Authorization: `Bearer ${cfg.key}`, ...init.headers },
    });
    if (!res.ok) return { ok: false, code: 'request_failed' };
    return { ok: true, data: (await res.json()) as T };
  } catch {
    return { ok: false, code: 'request_failed' };
  }
}

export interface DraftReply {
  state: string;
  token?: unknown;
  answers?: unknown;
  photoUrl?: unknown;
}

export function siteDraft(body: Record<string, unknown>): Promise<DraftCallResult<DraftReply>> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (body.action === 'prefill') headers['x-region'] = 'eu-west-1';
  return anonymous<DraftReply>('/functions/v1/site_draft', { method: 'POST', headers, body: JSON.stringify(body) });
}

export const loadMethods = () => anonymous<Method[]>('/rest/v1/methodologies?select=*&order=sort_order.asc', { method: 'GET' });
