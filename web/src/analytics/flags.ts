// Remote feature flags with defaults, a per-user cache and root-element markers.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { analyticsConfig, debugLog } from './config';
import { readJson, removeLocal, writeLocal } from '@/lib/storage';

export type FlagValue = boolean | string;

export const PERF_FLAG_NAMES = [
  'vantor-perf-telemetry',
  'vantor-perf-postpass',
  'vantor-perf-upload-call',
  'vantor-perf-idle-surfaces',
  'vantor-perf-lowmem',
  'vantor-perf-light-widget',
  'vantor-perf-async-start',
  'vantor-perf-postpass-fused',
] as const;

const ON_BY_DEFAULT = ['vantor-perf-cv', 'vantor-schedule', 'vantor-client-tests', 'vantor-ask'];
const OFF_BY_DEFAULT = [
  'vantor-insights', 'vantor-client-feedback', 'vantor-insights-skills', 'vantor-ask-global',
  'vantor-ask-free', 'vantor-ask-commands', 'vantor-vaxo-widget', 'vantor-vaxo-widget-chat',
  'vantor-dictation', 'vantor-dictation-windows', 'vantor-dictation-web', 'vantor-mobile-floating-nav',
  'vantor-vaxo-widget-recap', 'vantor-telegram-bot', 'vantor-reflect', 'vantor-therapist-site',
  'vantor-vaxo-skills', 'vantor-vaxo-risk-quotes', 'vantor-vaxo-ready-counts', 'vantor-vaxo-recap-nudge',
  'vantor-vaxo-write-orvik', 'vantor-vaxo-attention', 'vantor-vaxo-asks', 'vantor-referral',
  'vantor-group-sessions', 'vantor-couples', 'vantor-web-recording', 'vantor-browser-recording',
  'vantor-quick-start', 'vantor-import-history', ...PERF_FLAG_NAMES, 'vantor-perf-realtime-session',
  'vantor-one-sheet', 'vantor-agreements-check',
];

export const FLAG_DEFAULTS: Readonly<Record<string, boolean>> = Object.freeze(
  Object.fromEntries([
    ...ON_BY_DEFAULT.map((n) => [n, true] as const),
    ...OFF_BY_DEFAULT.map((n) => [n, false] as const),
  ]),
);

const MARKERS: Record<string, string> = {
  'vantor-perf-cv': 'data-ff-perf-cv',
  'vantor-one-sheet': 'data-ff-one-sheet',
  'vantor-agreements-check': 'data-ff-agreements-check',
};

export const FLAG_CACHE_KEY = 'vantor_feature_flags_v1';
const CACHE_MAX_AGE_MS = 21_600_000;
const REFRESH_MIN_MS = 60_000;
const FETCH_TIMEOUT_MS = 5_000;

interface Cache {
  flags: Record<string, FlagValue>;
  fetchedAt: number;
  distinctId: string;
}

let flags: Record<string, FlagValue> = {};
let currentId: string | null = null;
let running: { id: string; promise: Promise<void> } | null = null;
let lastRefreshAt = 0;
let version = 0;
const subscribers = new Set<() => void>();

export function isKnownFlag(name: string): boolean {
  return Object.prototype.hasOwnProperty.call(FLAG_DEFAULTS, name);
}

export function flagValue(name: string): FlagValue {
  const v = flags[name];
  return v === undefined ? FLAG_DEFAULTS[name] ?? false : v;
}

export function flagOn(name: string): boolean {
  const v = flags[name];
  if (typeof v === 'boolean') return v;
  if (typeof v === 'string') return !['false', 'off', 'control'].includes(v.toLowerCase());
  return FLAG_DEFAULTS[name] ?? false;
}

export function subscribeFlags(cb: () => void): () => void {
  subscribers.add(cb);
  return () => subscribers.delete(cb);
}

function changed(): void {
  version += 1;
  updateMarkers();
  subscribers.forEach((s) => s());
}

export function updateMarkers(): void {
  if (typeof document === 'undefined') return;
  const root = document.documentElement;
  for (const [name, attr] of Object.entries(MARKERS)) {
    const on = flagOn(name);
    if (on === FLAG_DEFAULTS[name]) root.removeAttribute(attr);
    else root.setAttribute(attr, on ? 'on' : 'off');
  }
}

function readCache(id: string, now: number): Record<string, FlagValue> | null {
  const c = readJson<Cache>(FLAG_CACHE_KEY);
  if (!c || typeof c !== 'object' || c.distinctId !== id) return null;
  if (typeof c.fetchedAt !== 'number' || now - c.fetchedAt >= CACHE_MAX_AGE_MS || now < c.fetchedAt) return null;
  return c.flags && typeof c.flags === 'object' ? c.flags : null;
}

function pickFlags(answer: unknown): Record<string, FlagValue> | null {
  if (!answer || typeof answer !== 'object') return null;
  const a = answer as Record<string, unknown>;
  const src = (a.featureFlags && typeof a.featureFlags === 'object' ? a.featureFlags : a.flags) as unknown;
  if (!src || typeof src !== 'object' || Array.isArray(src)) return null;
  const out: Record<string, FlagValue> = {};
  for (const [k, v] of Object.entries(src as Record<string, unknown>)) {
    if (typeof v === 'boolean' || typeof v === 'string') out[k] = v;
    else if (v && typeof v === 'object') {
      const o = v as Record<string, unknown>;
      if (typeof o.variant === 'string') out[k] = o.variant;
      else if (typeof o.enabled === 'boolean') out[k] = o.enabled;
    }
  }
  return out;
}

function fetchFlags(id: string): Promise<void> {
  if (running && running.id === id) return running.promise;
  const cfg = analyticsConfig();
  if (!cfg) return Promise.resolve();
  const promise = (async () => {
    const ctrl = new AbortController();
    const timer = setTimeout(() => ctrl.abort(), FETCH_TIMEOUT_MS);
    try {
      const url = new URL('/flags', cfg.host);
      url.searchParams.set('v', '2');
      const res = await fetch(url.toString(), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ api_key: cfg.key, distinct_id: id }),
        keepalive: true,
        signal: ctrl.signal,
      });
      if (!res.ok) return;
      const got = pickFlags(await res.json());
      if (!got || currentId !== id) return;
      flags = got;
      writeLocal(FLAG_CACHE_KEY, JSON.stringify({ flags: got, fetchedAt: Date.now(), distinctId: id }));
      debugLog('[flags]', 'loaded', got);
      changed();
    } catch {
      /* keeps the previous values */
    } finally {
      clearTimeout(timer);
      if (running?.id === id) running = null;
    }
  })();
  running = { id, promise };
  return promise;
}

export async function loadFlags(id: string | null): Promise<void> {
  if (!analyticsConfig() || !id) return;
  currentId = id;
  const cached = readCache(id, Date.now());
  flags = cached ?? {};
  changed();
  if (cached && Object.keys(cached).length > 0) return;
  await fetchFlags(id);
}

export async function refreshFlags(): Promise<void> {
  if (!currentId) return;
  const now = Date.now();
  if (running?.id === currentId) return;
  if (lastRefreshAt && now - lastRefreshAt < REFRESH_MIN_MS) return;
  lastRefreshAt = now;
  await fetchFlags(currentId);
}

export function resetFlags(): void {
  currentId = null;
  running = null;
  flags = {};
  lastRefreshAt = 0;
  removeLocal(FLAG_CACHE_KEY);
  changed();
}

function useMounted(): boolean {
  const [m, setM] = useState(false);
  useEffect(() => setM(true), []);
  return m;
}

export function useFlagOn(name: string): boolean {
  const mounted = useMounted();
  useSyncExternalStore(subscribeFlags, () => version, () => 0);
  return mounted ? flagOn(name) : FLAG_DEFAULTS[name] ?? false;
}

export function useFlagValue(name: string): FlagValue {
  const mounted = useMounted();
  useSyncExternalStore(subscribeFlags, () => version, () => 0);
  return mounted ? flagValue(name) : FLAG_DEFAULTS[name] ?? false;
}
