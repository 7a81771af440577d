// What the names in a Zoom recordings folder tell: the meeting's start and topic from the folder,
// the participants from the per-speaker audio files.

export interface MeetingFolder {
  /** Local time of the meeting start, Unix ms. */
  startMs: number;
  topic: string | null;
}

const FOLDER = /^(\d{4})-(\d{2})-(\d{2}) (\d{2})\.(\d{2})\.(\d{2})(?: (.*))?$/;

export function parseMeetingFolder(name: string): MeetingFolder | null {
  const m = FOLDER.exec(name);
  if (!m) return null;
  const [y, mo, d, h, mi, s] = m.slice(1, 7).map(Number);
  const date = new Date(y, mo - 1, d, h, mi, s);
  const valid =
    date.getFullYear() === y && date.getMonth() === mo - 1 && date.getDate() === d && date.getHours() === h && date.getMinutes() === mi && date.getSeconds() === s;
  if (!valid) return null;
  const topic = m[7]?.trim() || null;
  return { startMs: date.getTime(), topic };
}

const NOT_A_PERSON = [
  'iphone', 'ipad', 'ipod', 'galaxy', 'samsung', 'android', 'redmi', 'xiaomi', 'pixel', 'huawei', 'honor', 'oneplus',
  'oppo', 'vivo', 'realme', 'nokia', 'motorola', 'macbook', 'imac', 'windows', 'desktop', 'laptop', 'guest', 'гость',
  'user', 'пользовател', 'участник', 'participant', 'zoom',
];

/** The speaker's name in a per-participant file name, or null for a device or generic name. */
export function participantName(fileName: string): string | null {
  const base = fileName.replace(/\.[^.]*$/, '').replace(/^audio/i, '').replace(/\d+$/, '');
  const words = base
    .replace(/(\p{Ll})(\p{Lu})/gu, '$1 $2')
    .split(/[\s_]+/)
    .filter(Boolean);
  const name = words.join(' ');
  if (!/\p{L}{2}/u.test(name)) return null;
  const lower = words.map((w) => w.toLowerCase());
  // "iPhone" splits into "i Phone": neighbours are tried joined as well.
  const probes = [...lower, ...lower.slice(0, -1).map((w, i) => w + lower[i + 1])];
  if (probes.some((w) => NOT_A_PERSON.some((p) => w.startsWith(p)))) return null;
  return name;
}

/** Names compared as the grouping does: lower case, "ё" as "е", words split at non-letters and non-digits. */
export function nameWords(name: string): string[] {
  return name
    .toLowerCase()
    .replace(/ё/g, 'е')
    .split(/[^\p{L}\p{N}]+/u)
    .filter(Boolean);
}
