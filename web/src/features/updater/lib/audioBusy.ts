// Whether a recording or its post-pass is under way, from capture lines, drafts and the clock.

/** The effect of one capture line: true sets busy, false clears it, null leaves it. */
export function captureLineBusy(line: string): boolean | null {
  if (line.startsWith('STATUS recording') || line.startsWith('STATUS starting') || line.startsWith('STATUS processing')) {
    return true;
  }
  if (line.startsWith('STATUS stopped') || line.startsWith('STATUS failed')) return false;
  if (line === 'STATUS idle' || line === 'STATUS ready') return false;
  return null;
}

export function draftsBusy(drafts: ReadonlyArray<{ status: string }>): boolean {
  return drafts.some((d) => d.status === 'recording' || d.status === 'processing');
}
