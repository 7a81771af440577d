// How long the browser waits for the desktop program to take a hand-off.

export const HANDOFF_WAIT_MS = 20_000;
export const HANDOFF_CLAIMED_EXTRA_MS = 15_000;
export const HANDOFF_POLL_MS = 1_000;

export type HandoffStatus = 'pending' | 'claimed' | 'started' | 'busy' | 'blocked' | 'failed';

/** The deadline after a read at `atMs`: the first "claimed" moves it to 15 s after that read. */
export function nextDeadline(deadline: number, claimedBefore: boolean, status: string | null, atMs: number): number {
  if (status === 'claimed' && !claimedBefore) return atMs + HANDOFF_CLAIMED_EXTRA_MS;
  return deadline;
}

export function isFinalStatus(status: string | null): status is 'started' | 'busy' | 'blocked' | 'failed' {
  return status === 'started' || status === 'busy' || status === 'blocked' || status === 'failed';
}

/** Version "a.b.c" (anything after "-" or "+" ignored) at least the wanted one. */
export function versionAtLeast(version: string, wanted: string): boolean {
  const parts = (v: string) =>
    v
      .split(/[-+]/)[0]
      .split('.')
      .slice(0, 3)
      .map((n) => {
        const x = Number.parseInt(n, 10);
        return Number.isFinite(x) ? x : 0;
      });
  const a = parts(version);
  const b = parts(wanted);
  for (let i = 0; i < 3; i += 1) {
    const d = (a[i] ?? 0) - (b[i] ?? 0);
    if (d !== 0) return d > 0;
  }
  return true;
}

export type BrowserPlatform = 'windows' | 'macos' | null;

/** The desktop platform of this browser; phones and tablets have none (a touch "Mac" is an iPad). */
export function browserPlatform(userAgent: string, maxTouchPoints: number): BrowserPlatform {
  if (/iPhone|iPad|iPod|Android|Mobile/i.test(userAgent)) return null;
  if (/Windows/i.test(userAgent)) return 'windows';
  if (/Macintosh|Mac OS X/i.test(userAgent)) return maxTouchPoints > 1 ? null : 'macos';
  return null;
}
