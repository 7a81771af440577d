// The pre-session nudge: once a minute, offer to prepare for a session starting within the hour.
import type { Outcome, Reaction } from './attention';

export const NUDGE_EVERY_MS = 60_000;
const LEAD_MS = 60 * 60_000;
const NUDGED_KEY = 'vantor:vaxo-nudged';
const DISMISSALS_KEY = 'vantor:vaxo-nudge-dismissals';
const KEEP_IDS = 50;
const DISMISSALS_OFF = 3;

export interface Appointment {
  instanceId: string;
  clientId: string | null;
  clientName: string;
  start: number;
  declined: boolean;
}

export interface Nudge {
  key: string;
  clientId: string;
  clientName: string;
  time: string;
  start: number;
}

export interface NudgeDeps {
  now: () => number;
  /** Today's appointments from the schedule snapshot; null while there is none. */
  appointments: () => Appointment[] | null;
  assistant: {
    hidden: () => boolean;
    open: () => boolean;
    suggestionsOn: () => boolean;
    setSuggestions: (on: boolean) => void;
    nudge: () => Nudge | null;
    setNudge: (n: Nudge | null) => void;
  };
  /** The attention budget when it is on. */
  budget: { ask: () => Outcome; react: (r: Exclude<Reaction, 'unseen'>) => void } | null;
  track: (event: string, props?: Record<string, unknown>) => void;
  toast: (text: 'suggestionsOff' | 'nextReminder') => void;
  prepare: (clientId: string, clientName: string) => void;
  formatTime: (t: number) => string;
  storage: { get: (k: string) => string | null; set: (k: string, v: string) => void };
}

function readIds(raw: string | null): string[] {
  try {
    const v: unknown = raw ? JSON.parse(raw) : [];
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
  } catch {
    return [];
  }
}

export class NudgeMachine {
  private timer: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly deps: NudgeDeps) {}

  start(): void {
    if (!this.timer) this.timer = setInterval(() => this.tick(), NUDGE_EVERY_MS);
  }

  stop(): void {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  }

  private remember(id: string): void {
    const ids = readIds(this.deps.storage.get(NUDGED_KEY)).filter((x) => x !== id);
    this.deps.storage.set(NUDGED_KEY, JSON.stringify([...ids, id].slice(-KEEP_IDS)));
  }

  tick(): void {
    const { assistant: a, budget } = this.deps;
    const list = this.deps.appointments();
    if (!a.suggestionsOn() || !list || a.hidden() || a.open()) return;
    const now = this.deps.now();
    const up = a.nudge();
    if (up) {
      if (budget && up.start <= now) {
        a.setNudge(null);
        budget.react('ignored');
      }
      return;
    }
    const next = list
      .filter((x) => x.clientId && !x.declined && x.start > now && new Date(x.start).toDateString() === new Date(now).toDateString())
      .sort((x, y) => x.start - y.start)[0];
    if (!next || next.start - now > LEAD_MS) return;
    if (readIds(this.deps.storage.get(NUDGED_KEY)).includes(next.instanceId)) return;
    if (budget) {
      const outcome = budget.ask();
      if (outcome === 'deferred') return;
      if (outcome === 'dropped') {
        this.remember(next.instanceId);
        return;
      }
    }
    this.remember(next.instanceId);
    this.deps.track('vaxo_nudge_shown');
    a.setNudge({ key: next.instanceId, clientId: next.clientId!, clientName: next.clientName, time: this.deps.formatTime(next.start), start: next.start });
  }

  accept(): void {
    const n = this.deps.assistant.nudge();
    if (!n) return;
    this.deps.track('vaxo_nudge_accepted');
    this.deps.storage.set(DISMISSALS_KEY, '0');
    this.deps.budget?.react('engaged');
    this.deps.assistant.setNudge(null);
    this.deps.prepare(n.clientId, n.clientName);
  }

  dismiss(): void {
    if (!this.deps.assistant.nudge()) return;
    this.deps.track('vaxo_nudge_dismissed');
    this.deps.assistant.setNudge(null);
    if (this.deps.budget) {
      this.deps.budget.react('dismissed');
      this.deps.toast('nextReminder');
      return;
    }
    const stored = Number(this.deps.storage.get(DISMISSALS_KEY));
    const count = (Number.isFinite(stored) ? stored : 0) + 1;
    if (count >= DISMISSALS_OFF) {
      this.deps.storage.set(DISMISSALS_KEY, '0');
      this.deps.assistant.setSuggestions(false);
      this.deps.toast('suggestionsOff');
    } else {
      this.deps.storage.set(DISMISSALS_KEY, String(count));
      this.deps.toast('nextReminder');
    }
  }
}
