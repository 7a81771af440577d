// Version order and the "what's new" last-seen marker.
import { readLocal, writeLocal } from '@/lib/storage';

export const LAST_SEEN_KEY = 'vantor:whats-new:last-seen-version';
export const RUNNING_VERSION = process.env.NEXT_PUBLIC_VANTOR_VERSION ?? '0.39.0';

/** The first three numbers of the part before "-" or "+", or null when unparsable. */
export function parseVersion(v: string): [number, number, number] | null {
  const core = v.trim().split(/[-+]/)[0] ?? '';
  if (!core) return null;
  const parts = core.split('.');
  if (parts.length > 3 && parts.slice(3).some((p) => !/^\d+$/.test(p))) return null;
  const nums: number[] = [];
  for (let i = 0; i < 3; i += 1) {
    const p = parts[i];
    if (p === undefined) nums.push(0);
    else if (/^\d+$/.test(p)) nums.push(Number(p));
    else return null;
  }
  return [nums[0], nums[1], nums[2]];
}

/** True when a is lower than b; an unparsable version never compares lower. */
export function versionLower(a: string, b: string): boolean {
  const x = parseVersion(a);
  const y = parseVersion(b);
  if (!x || !y) return false;
  for (let i = 0; i < 3; i += 1) {
    if (x[i] !== y[i]) return x[i] < y[i];
  }
  return false;
}

export function markSeen(version: string): void {
  const stored = readLocal(LAST_SEEN_KEY);
  if (stored === null || versionLower(stored, version)) writeLocal(LAST_SEEN_KEY, version);
}

/** Whether notes for this version should be looked up (a fresh install stores it and offers nothing). */
export function needsReleaseNotes(version: string): boolean {
  const stored = readLocal(LAST_SEEN_KEY);
  if (stored === null) {
    writeLocal(LAST_SEEN_KEY, version);
    return false;
  }
  return stored !== version;
}
