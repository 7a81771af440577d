// Recordings of one take share a family name ("recording-<digits>") that every file of it begins with.

const FAMILY_EXACT = /^recording-\d+$/;
const FAMILY_PREFIX = /^(recording-\d+)(?:$|[.-])/;

export function isFamily(value: unknown): value is string {
  return typeof value === 'string' && FAMILY_EXACT.test(value);
}

/** The family of a recording file path ("/x/recording-17.flac" -> "recording-17"), or null. */
export function familyOfPath(path: unknown): string | null {
  if (typeof path !== 'string' || path === '') return null;
  const parts = path.split(/[/\\]/);
  const name = parts[parts.length - 1] ?? '';
  const m = FAMILY_PREFIX.exec(name);
  return m ? m[1] : null;
}
