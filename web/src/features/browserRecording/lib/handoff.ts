// The browser's side of a hand-off: is the desktop app here and recent, ask the service for a hand-off
// record, open "vantor://record?handoff=<id>" and wait for the app's answer.
import type { SupabaseClient } from '@supabase/supabase-js';
import { getSupabaseClient } from '@/cloud/client';
import { isDesktopShell } from '@/desktop';
import { flagOn } from '@/analytics/flags';
import { readLocal, writeLocal } from '@/lib/storage';
import { setSiteAppCookie } from './ownerCookies';
import {
  browserPlatform,
  HANDOFF_POLL_MS,
  HANDOFF_WAIT_MS,
  isFinalStatus,
  nextDeadline,
  versionAtLeast,
  type BrowserPlatform,
} from './handoffWait';

export const RECORDING_TARGET_KEY = 'vantor.recordingTarget.v1';
const MIN_APP_VERSION = '0.34.1';
const PRESENCE_WAIT_MS = 3_000;

export type HandoffDialogState =
  | 'none'
  | 'need_app_mac'
  | 'need_app_windows'
  | 'need_app_other'
  | 'waiting'
  | 'starting'
  | 'started'
  | 'busy'
  | 'blocked'
  | 'failed';

export interface HandoffDeps {
  client: () => SupabaseClient | null;
  now: () => number;
  sleep: (ms: number) => Promise<void>;
  openLink: (url: string) => void;
  platform: () => BrowserPlatform;
}

const defaults: HandoffDeps = {
  client: getSupabaseClient,
  now: () => Date.now(),
  sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  openLink: (url) => {
    window.location.href = url;
  },
  platform: () => (typeof navigator === 'undefined' ? null : browserPlatform(navigator.userAgent, navigator.maxTouchPoints ?? 0)),
};

export class Handoff {
  private dialog: HandoffDialogState = 'none';
  private listeners = new Set<(s: HandoffDialogState) => void>();
  private presence: Promise<boolean> | null = null;

  constructor(private deps: HandoffDeps = defaults) {}

  dialogState(): HandoffDialogState {
    return this.dialog;
  }
  subscribe(cb: (s: HandoffDialogState) => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }
  show(s: HandoffDialogState): void {
    this.dialog = s;
    for (const cb of Array.from(this.listeners)) cb(s);
  }

  /** Whether the app on this platform is installed and recent; read once per page (again when asked). */
  appPresence(fresh = false): Promise<boolean> {
    if (!this.presence || fresh) this.presence = this.readPresence();
    return this.presence;
  }

  private async readPresence(): Promise<boolean> {
    const platform = this.deps.platform();
    const c = this.deps.client();
    if (!c) return false;
    if (!platform) {
      setSiteAppCookie(false);
      return false;
    }
    try {
      const { data, error } = await c.from('therapist_app_presence').select('first_opened_at,os,app_version').limit(1).maybeSingle();
      const row = data as { os?: string | null; app_version?: string | null } | null;
      const usable = !!row && String(row.os ?? '').startsWith(platform) && versionAtLeast(String(row.app_version ?? ''), MIN_APP_VERSION);
      // A failed read says nothing about the app: the cookie stays as it was.
      if (!error) setSiteAppCookie(usable);
      return usable;
    } catch {
      return false;
    }
  }

  /** "handoff" when the app can take a recording here; else the need-app dialog to show. */
  async decide(): Promise<'handoff' | 'need_app_mac' | 'need_app_windows' | 'need_app_other'> {
    const platform = this.deps.platform();
    const timeout = this.deps.sleep(PRESENCE_WAIT_MS).then(() => false);
    const usable = await Promise.race([this.appPresence(), timeout]);
    if (platform && (preferApp() || usable)) return 'handoff';
    return platform === 'macos' ? 'need_app_mac' : platform === 'windows' ? 'need_app_windows' : 'need_app_other';
  }

  async ensureRecordingPossible(): Promise<boolean> {
    if (isDesktopShell() || flagOn('vantor-browser-recording')) return true;
    const d = await this.decide();
    if (d === 'handoff') return true;
    this.show(d);
    return false;
  }

  async handOff(clientId: string): Promise<'app' | 'cancel'> {
    const d = await this.decide();
    if (d !== 'handoff') {
      this.show(d);
      return 'cancel';
    }
    const c = this.deps.client();
    const inserted = c ? await c.from('recording_handoffs').insert({ client_id: clientId }).select('id').single() : null;
    const id = (inserted?.data as { id?: string } | null)?.id;
    if (!c || inserted?.error || !id) {
      this.show('failed');
      return 'cancel';
    }
    this.deps.openLink(`vantor://record?handoff=${encodeURIComponent(id)}`);
    this.show('waiting');
    const status = await this.wait(c, id);
    if (status === 'started' || status === 'busy') writeLocal(RECORDING_TARGET_KEY, JSON.stringify({ app: true }));
    this.show(status);
    return status === 'started' ? 'app' : 'cancel';
  }

  private async read(c: SupabaseClient, id: string): Promise<string | null> {
    const { data } = await c.from('recording_handoffs').select('status').eq('id', id).maybeSingle();
    return (data as { status?: string } | null)?.status ?? null;
  }

  private async wait(c: SupabaseClient, id: string): Promise<'started' | 'busy' | 'blocked' | 'failed'> {
    const begin = this.deps.now();
    let deadline = begin + HANDOFF_WAIT_MS;
    let claimed = false;
    while (this.deps.now() < deadline) {
      await this.deps.sleep(HANDOFF_POLL_MS);
      const status = await this.read(c, id).catch(() => null);
      if (isFinalStatus(status)) return status;
      deadline = nextDeadline(deadline, claimed, status, this.deps.now());
      if (status === 'claimed' && !claimed) {
        claimed = true;
        this.show('starting');
      }
    }
    const last = await this.read(c, id).catch(() => null);
    if (isFinalStatus(last)) return last;
    if (last === 'claimed' || claimed) return 'started';
    await c.from('recording_handoffs').update({ status: 'failed' }).eq('id', id).eq('status', 'pending');
    return 'failed';
  }
}

function preferApp(): boolean {
  try {
    return (JSON.parse(readLocal(RECORDING_TARGET_KEY) ?? 'null') as { app?: unknown } | null)?.app === true;
  } catch {
    return false;
  }
}

/** The page's one hand-off. */
export const handoff = new Handoff();

/** True when a recording may start on this page (program, or browser recording on, or the app takes it). */
export function ensureRecordingPossible(): Promise<boolean> {
  return handoff.ensureRecordingPossible();
}

/** Hands a recording for the client to the desktop app: "app" when it started there, else "cancel". */
export function handOffRecording(clientId: string): Promise<'app' | 'cancel'> {
  return handoff.handOff(clientId);
}
