// The one-shot hand-off of a client chosen for the next recording.

export const HANDOFF_VALID_MS = 30_000;

/** A client id remembered for the next recording: taken once, valid for 30 s. */
export class RecordingTargetHandoff {
  private held: { clientId: string; at: number } | null = null;

  constructor(private readonly now: () => number = Date.now) {}

  remember(clientId: string): void {
    this.held = { clientId, at: this.now() };
  }

  take(): string | null {
    const h = this.held;
    this.held = null;
    if (!h || this.now() - h.at > HANDOFF_VALID_MS) return null;
    return h.clientId;
  }
}
export const recordingTargetHandoff = new RecordingTargetHandoff();
