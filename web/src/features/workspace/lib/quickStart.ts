// One press of the start-session button starts at once; the client is the appointment's of now
// when the schedule names it in time.
import { within } from '@/lib/within';

export const QUICK_START_WAIT_MS = 2500;

export interface QuickStartDeps {
  /** The client of the current or next appointment, or null. */
  findClient: () => Promise<string | null>;
  start: (clientId: string | null) => Promise<void>;
  waitMs?: number;
}

export interface AppointmentSlot {
  kind: string;
  clientId: string | null;
  status: string;
  booking?: unknown;
  startMin: number;
  durationMin: number;
}

/** The client of today's appointment going on now, else of the next one today; null when none. */
export function appointmentClient(today: readonly AppointmentSlot[], minute: number): string | null {
  const own = today.filter((o) => o.kind === 'appointment' && o.clientId && o.status !== 'declined' && !o.booking);
  const now = own.filter((o) => minute >= o.startMin && minute < o.startMin + o.durationMin).sort((a, b) => a.startMin - b.startMin)[0];
  if (now) return now.clientId;
  const next = own.filter((o) => o.startMin > minute).sort((a, b) => a.startMin - b.startMin)[0];
  return next?.clientId ?? null;
}

export class QuickStart {
  private resolving = false;

  constructor(private readonly deps: QuickStartDeps) {}

  /** "ignored" while an earlier press is still looking for its client. */
  async press(): Promise<'started' | 'ignored'> {
    if (this.resolving) return 'ignored';
    this.resolving = true;
    let clientId: string | null;
    try {
      clientId = await within(this.deps.findClient(), this.deps.waitMs ?? QUICK_START_WAIT_MS);
    } finally {
      this.resolving = false;
    }
    await this.deps.start(clientId);
    return 'started';
  }
}
