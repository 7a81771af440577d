// Video-meeting links through the meeting hub: provider status, the connect flow that returns
// through a deep link, and links made for an appointment.
import type { SupabaseClient } from '@supabase/supabase-js';
import { readJson, writeLocal } from '@/lib/storage';
import { type DateKey, deviceTimeZone, localToInstant } from '../lib/dates';

export type Provider = 'google' | 'zoom';
export const PROVIDERS: Provider[] = ['google', 'zoom'];
export const PROVIDER_NAMES: Record<Provider, string> = { google: 'Google Meet', zoom: 'Zoom' };

export const FLOWS_KEY = 'vantor.meetingConnectFlows';
export const FLOW_TTL_MS = 1_200_000;
export const MIN_CLAIM_LENGTH = 32;

export interface ProviderStatus {
  configured: boolean;
  connected: boolean;
  needsReconnect: boolean;
  externalEmail: string | null;
}

export class MeetingHubError extends Error {
  constructor(readonly reason: string) {
    super(reason);
    this.name = 'MeetingHubError';
  }
}

async function reasonOf(error: unknown): Promise<string> {
  const ctx = (error as { context?: unknown } | null)?.context;
  if (typeof Response !== 'undefined' && ctx instanceof Response) {
    try {
      const j = (await ctx.clone().json()) as { code?: unknown; error?: unknown };
      if (typeof j.code === 'string' && j.code) return j.code;
      if (typeof j.error === 'string' && j.error) return j.error;
    } catch {
      /* not JSON */
    }
  }
  return error instanceof Error && error.message ? error.message : 'failed';
}

async function hub<T>(client: SupabaseClient | null, body: Record<string, unknown>): Promise<T> {
  if (!client) throw new MeetingHubError('supabase_unavailable');
  const { data, error } = await client.functions.invoke('meeting_hub', { body });
  if (error) throw new MeetingHubError(await reasonOf(error));
  return (data ?? {}) as T;
}

const NOT_CONNECTED: ProviderStatus = { configured: false, connected: false, needsReconnect: false, externalEmail: null };

export async function hubStatus(client: SupabaseClient | null): Promise<Record<Provider, ProviderStatus>> {
  try {
    const d = await hub<Partial<Record<Provider, Partial<ProviderStatus>>>>(client, { action: 'status' });
    const one = (p: Provider): ProviderStatus => ({
      configured: d[p]?.configured === true,
      connected: d[p]?.connected === true,
      needsReconnect: d[p]?.needsReconnect === true,
      externalEmail: d[p]?.externalEmail ?? null,
    });
    return { google: one('google'), zoom: one('zoom') };
  } catch {
    return { google: NOT_CONNECTED, zoom: NOT_CONNECTED };
  }
}

// --- connect flows ---------------------------------------------------------------------------------

interface Flow {
  nonce: string;
  provider: Provider;
  expiresAt: number;
}

function readFlows(nowMs: number): Flow[] {
  const raw = readJson<unknown>(FLOWS_KEY);
  const list = Array.isArray(raw) ? (raw as Flow[]) : [];
  const live = list.filter((f) => f && typeof f.nonce === 'string' && f.nonce !== '' && typeof f.expiresAt === 'number' && f.expiresAt > nowMs);
  if (live.length !== list.length) writeLocal(FLOWS_KEY, JSON.stringify(live));
  return live;
}

export function newNonce(): string {
  const b = new Uint8Array(32);
  globalThis.crypto.getRandomValues(b);
  return Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
}

/** Stores a flow and returns the provider's sign-in address to open in the browser. */
export async function startConnect(client: SupabaseClient | null, provider: Provider, locale: string, nowMs: number = Date.now(), nonce: string = newNonce()): Promise<string> {
  writeLocal(FLOWS_KEY, JSON.stringify([...readFlows(nowMs), { nonce, provider, expiresAt: nowMs + FLOW_TTL_MS }]));
  const d = await hub<{ authorizeUrl?: string }>(client, { action: 'connect-start', provider, locale, nonce });
  if (!d.authorizeUrl) throw new MeetingHubError('failed');
  return d.authorizeUrl;
}

export interface ConnectLink {
  claim: string;
  nonce: string;
}

/** The claim and nonce of a "vantor://meeting-connect" link; null for any other address or a short claim. */
export function parseConnectLink(url: string): ConnectLink | null {
  let u: URL;
  try {
    u = new URL(url);
  } catch {
    return null;
  }
  if (u.protocol !== 'vantor:' || `${u.host}${u.pathname}`.replace(/\/+$/u, '') !== 'meeting-connect') return null;
  const claim = u.searchParams.get('claim') ?? '';
  if (claim.length < MIN_CLAIM_LENGTH) return null;
  return { claim, nonce: u.searchParams.get('nonce') ?? '' };
}

/** Takes the stored flow of that nonce (once); a missing or unknown nonce is the same error. */
export function takeFlow(nonce: string, nowMs: number = Date.now()): Flow {
  const flows = readFlows(nowMs);
  const hit = nonce ? flows.find((f) => f.nonce === nonce) : undefined;
  if (!hit) throw new MeetingHubError('unknown_flow');
  writeLocal(FLOWS_KEY, JSON.stringify(flows.filter((f) => f !== hit)));
  return hit;
}

export interface ConnectPreview {
  provider: Provider;
  externalEmail: string | null;
}

/** Checks the link against its stored flow and asks the hub who signed in; nothing is called for an unknown flow. */
export async function previewConnect(client: SupabaseClient | null, link: ConnectLink, nowMs: number = Date.now()): Promise<ConnectPreview> {
  const flow = takeFlow(link.nonce, nowMs);
  const d = await hub<{ provider?: string; externalEmail?: string | null }>(client, { action: 'connect-preview', claim: link.claim, nonce: link.nonce });
  if (d.provider !== flow.provider) throw new MeetingHubError('provider_mismatch');
  return { provider: flow.provider, externalEmail: d.externalEmail ?? null };
}

export async function finishConnect(client: SupabaseClient | null, link: ConnectLink): Promise<Provider> {
  const d = await hub<{ provider?: string }>(client, { action: 'connect-finish', claim: link.claim, nonce: link.nonce });
  if (d.provider !== 'google' && d.provider !== 'zoom') throw new MeetingHubError('failed');
  return d.provider;
}

export async function disconnect(client: SupabaseClient | null, provider: Provider): Promise<void> {
  await hub(client, { action: 'disconnect', provider });
}

export async function createMeetingLink(client: SupabaseClient | null, provider: Provider, dateKey: DateKey, startMin: number, durationMin: number): Promise<string> {
  const timezone = deviceTimeZone();
  const startIso = new Date(localToInstant(dateKey, startMin, timezone)).toISOString();
  const d = await hub<{ url?: string }>(client, { action: 'create-link', provider, title: 'Vantor session', startIso, durationMin, timezone });
  if (!d.url) throw new MeetingHubError('failed');
  return d.url;
}

/** Which provider made a stored link, by its host. */
export function linkProvider(link: string | null | undefined): Provider | null {
  let host: string;
  try {
    host = new URL(link ?? '').hostname.toLowerCase();
  } catch {
    return null;
  }
  if (host === 'meet.google.com') return 'google';
  if (host === 'zoom.us' || host.endsWith('.zoom.us')) return 'zoom';
  return null;
}
