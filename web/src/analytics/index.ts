// Product analytics over the service's public capture endpoint. Inactive unless configured.
import { analyticsConfig, debugLog } from './config';
import { appVersion } from './appVersion';
import { appPlatform } from '@/desktop/shell';

export type Properties = Record<string, unknown>;
type Listener = (event: string, properties: Properties) => void;

interface Send {
  event: string;
  properties: Properties;
  identify?: boolean;
}

const MAX_PENDING = 16;
let distinctId: string | null = null;
let pending: Send[] = [];
let lastIdentify: string | null = null;
const listeners = new Set<Listener>();

export function onTrack(cb: Listener): () => void {
  listeners.add(cb);
  return () => listeners.delete(cb);
}

async function post(send: Send, id: string): Promise<void> {
  const cfg = analyticsConfig();
  if (!cfg) return;
  try {
    const version = await appVersion();
    const common = { app_version: version, source: 'vantor_desktop', app_platform: appPlatform() };
    const properties = send.identify
      ? { $set: send.properties, source: common.source, app_platform: common.app_platform }
      : { ...send.properties, ...common };
    const body = { api_key: cfg.key, event: send.event, distinct_id: id, properties };
    debugLog('[analytics]', send.event, body);
    await fetch(new URL('/capture/', cfg.host).toString(), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      keepalive: true,
    }).catch(() => undefined);
  } catch {
    /* sends are fire-and-forget */
  }
}

function dispatch(send: Send): void {
  if (!analyticsConfig()) return;
  if (distinctId) void post(send, distinctId);
  else if (pending.length < MAX_PENDING) pending.push(send);
}

export function track(event: string, properties: Properties = {}): void {
  listeners.forEach((l) => {
    try {
      l(event, properties);
    } catch {
      /* a listener never breaks tracking */
    }
  });
  dispatch({ event, properties });
}

export function identify(person: Properties): void {
  let json: string;
  try {
    json = JSON.stringify(person);
  } catch {
    return;
  }
  if (distinctId && json === lastIdentify) return;
  if (distinctId) lastIdentify = json;
  dispatch({ event: '$identify', properties: person, identify: true });
}

export async function hashUserId(userId: string): Promise<string | null> {
  try {
    const subtle = globalThis.crypto?.subtle;
    if (!subtle) return null;
    const digest = await subtle.digest('SHA-256', new TextEncoder().encode(userId));
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  } catch {
    return null;
  }
}

export function setAnalyticsUser(id: string): void {
  if (id !== distinctId) lastIdentify = null;
  distinctId = id;
  const queued = pending;
  pending = [];
  for (const s of queued) {
    if (s.identify) lastIdentify = JSON.stringify(s.properties);
    void post(s, id);
  }
}

export function resetAnalytics(): void {
  distinctId = null;
  pending = [];
  lastIdentify = null;
}

export function currentDistinctId(): string | null {
  return distinctId;
}
