// Ticking a plan point: shown at once, stored, and taken back on a failed store unless ticked again since.
export interface PlanPoint {
  id: string;
  text: string;
  doneAt: string | null;
}

export interface PlanTickPorts {
  store: (pointId: string, done: boolean) => Promise<boolean>;
  apply: (pointId: string, doneAt: string | null) => void;
  broadcast: (pointId: string, doneAt: string | null) => void;
  now?: () => number;
}

export class PlanTicker {
  private latest = new Map<string, number>();

  constructor(private readonly ports: PlanTickPorts) {}

  async toggle(point: PlanPoint): Promise<void> {
    const n = (this.latest.get(point.id) ?? 0) + 1;
    this.latest.set(point.id, n);
    const doneAt = point.doneAt ? null : new Date((this.ports.now ?? Date.now)()).toISOString();
    this.ports.apply(point.id, doneAt);
    const ok = await this.ports.store(point.id, doneAt !== null).catch(() => false);
    if (ok) this.ports.broadcast(point.id, doneAt);
    else if (this.latest.get(point.id) === n) this.ports.apply(point.id, point.doneAt);
  }
}
