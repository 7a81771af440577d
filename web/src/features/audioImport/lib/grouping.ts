// Guesses which past recordings belong to which client: duplicates out, the therapist's own name
// found, each recording keyed to a person, topic or weekly time slot, parts joined into sessions.
import { nameWords } from './zoomNames';

export type AudioSource =
  | { kind: 'native'; root: string; rel: string; name: string; size: number }
  | { kind: 'file'; file: File };

export interface Recording {
  id: string;
  startMs: number;
  durationSeconds: number | null;
  topic: string | null;
  participants: string[];
  audio: AudioSource;
}

export type NotSession = 'supervision' | 'own_therapy' | 'group' | 'short' | 'long';

export interface Slot {
  weekday: number;
  minutes: number;
}

export interface SessionCandidate {
  id: string;
  startMs: number;
  date: string;
  durationSeconds: number | null;
  parts: AudioSource[];
}

export interface Group {
  id: string;
  name: string;
  slot: Slot | null;
  participants: number;
  notSession: NotSession | null;
  sessions: SessionCandidate[];
  clientId: string | null;
  skipped: boolean;
  named: boolean;
}

export interface Grouping {
  groups: Group[];
  /** Session ids chosen at first. */
  selected: Set<string>;
  /** Ids of groups with nothing chosen at first. */
  rest: Set<string>;
  /** Session ids already in the app (same client and date). */
  duplicates: Set<string>;
}

export interface ExistingData {
  therapistName: string;
  clients: { id: string; name: string }[];
  sessions: { clientId: string; date: string }[];
}

const NEAR_S = 120;
const SAME_SIZE_S = 10_800;
const THERAPIST_SHARE = 0.6;
const DEFAULT_PART_S = 45 * 60;
const JOIN_GAP_S = 15 * 60;
const SHORT_S = 900;
const LONG_S = 7_200;
const PRESELECT = 10;

export function sizeOf(a: AudioSource): number {
  return a.kind === 'native' ? a.size : a.file.size;
}

export function dateKey(ms: number): string {
  const d = new Date(ms);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

/** Copies of one recording count once: starts under 2 min apart, or under 3 h apart with the same size. */
export function dropDuplicates(list: Recording[]): Recording[] {
  const kept: Recording[] = [];
  for (const r of [...list].sort((a, b) => a.startMs - b.startMs)) {
    const copy = kept.some((k) => {
      const apart = Math.abs(r.startMs - k.startMs) / 1000;
      return apart < NEAR_S || (apart < SAME_SIZE_S && sizeOf(k.audio) === sizeOf(r.audio));
    });
    if (!copy) kept.push(r);
  }
  return kept;
}

const key = (name: string) => nameWords(name).join(' ');

/** The participant keys that are the therapist. */
export function therapistKeys(list: Recording[], therapistName: string): Set<string> {
  const own = new Set(nameWords(therapistName));
  const out = new Set<string>();
  const multi = list.filter((r) => r.participants.length >= 2);
  const seen = new Map<string, number>();
  for (const r of multi) {
    for (const p of new Set(r.participants.map(key))) {
      const words = p.split(' ').filter(Boolean);
      if (words.length > 0 && words.every((w) => own.has(w))) out.add(p);
      seen.set(p, (seen.get(p) ?? 0) + 1);
    }
  }
  // Counting helps only when the name gave nobody, and only a clear first: with the name found, or two
  // seen equally often, the most frequent participant may as well be the one client.
  if (multi.length >= 2 && out.size === 0) {
    const counts = [...seen.entries()].sort((a, b) => b[1] - a[1]);
    const [first, second] = counts;
    if (first && (!second || second[1] < first[1]) && first[1] >= Math.ceil(multi.length * THERAPIST_SHARE)) out.add(first[0]);
  }
  return out;
}

const SUPERVISION = ['супервиз', 'интервиз', 'supervis', 'intervis'];
const OWN_THERAPY = [/\b(my|personal|own)\s+therapy\b/i, /(мо[яей]|личн\p{L}*)\s+терапи/iu];
const GROUPISH = [
  'group', 'webinar', 'seminar', 'lecture', 'course', 'intensive', 'balint', 'workshop', 'training',
  'групп', 'вебинар', 'семинар', 'лекци', 'курс', 'интенсив', 'балинт', 'воркшоп', 'тренинг',
];
const FILLER = new Set([
  'session', 'sessions', 'meeting', 'call', 'therapy', 'client', 'with', 'and', 'the', 'of', 'a',
  'сессия', 'сессии', 'сессий', 'встреча', 'встречи', 'звонок', 'созвон', 'терапия', 'терапии', 'клиент', 'клиентом', 'клиента', 'с', 'и', 'со',
]);
const GENERIC = new Set(['zoom', 'meeting', 'conference', 'personal', 'room', 'конференция', 'личная', 'комната', 'встреча']);

/** A client name taken from a meeting topic, or null when the topic names nobody. */
export function topicName(topic: string | null): string | null {
  if (!topic) return null;
  const tokens = topic
    .split(/[\s.,;:!?()[\]{}"'«»“”/\\|+&_-]+/u)
    .filter((t) => t && !/\d/.test(t) && !FILLER.has(t.toLowerCase()));
  if (tokens.length < 1 || tokens.length > 4) return null;
  if (tokens.some((t) => GENERIC.has(t.toLowerCase()))) return null;
  const name = tokens.join(' ');
  return name.length <= 40 ? name : null;
}

function topicKind(topic: string | null): NotSession | null {
  if (!topic) return null;
  const words = nameWords(topic);
  if (words.some((w) => SUPERVISION.some((s) => w.startsWith(s)))) return 'supervision';
  if (OWN_THERAPY.some((re) => re.test(topic))) return 'own_therapy';
  if (words.some((w) => GROUPISH.some((g) => w.startsWith(g)))) return 'group';
  return null;
}

export function slotOf(startMs: number): Slot {
  const d = new Date(startMs + JOIN_GAP_S * 1000);
  return { weekday: d.getDay(), minutes: Math.floor((d.getHours() * 60 + d.getMinutes()) / 30) * 30 };
}
const slotKey = (s: Slot) => `slot:${s.weekday}:${s.minutes}`;

interface Keyed {
  rec: Recording;
  id: string;
  name: string;
  kind: 'person' | 'topic' | 'slot' | 'not';
  notSession: NotSession | null;
  participants: number;
}

function keyOf(r: Recording, therapist: Set<string>): Keyed {
  const base = { rec: r, participants: r.participants.length };
  const kind = topicKind(r.topic);
  if (kind) return { ...base, id: `not:${kind}`, name: r.topic ?? '', kind: 'not', notSession: kind };
  const others = [...new Map(r.participants.filter((p) => !therapist.has(key(p))).map((p) => [key(p), p])).values()];
  const therapistHere = r.participants.some((p) => therapist.has(key(p)));
  if (others.length >= 3) return { ...base, id: 'not:group', name: r.topic ?? '', kind: 'not', notSession: 'group' };
  if (others.length === 1 || (others.length === 2 && therapistHere)) {
    const sorted = [...others].sort((a, b) => key(a).localeCompare(key(b)));
    return { ...base, id: `person:${sorted.map(key).join('|')}`, name: sorted.join(', '), kind: 'person', notSession: null };
  }
  const t = topicName(r.topic);
  if (t) return { ...base, id: `topic:${key(t)}`, name: t, kind: 'topic', notSession: null };
  return { ...base, id: slotKey(slotOf(r.startMs)), name: '', kind: 'slot', notSession: null };
}

/** Parts of one sitting: same date, each starting within the previous part's length plus 15 min. */
export function joinSessions(list: Recording[]): SessionCandidate[] {
  const out: SessionCandidate[] = [];
  let prev: Recording | null = null;
  for (const r of [...list].sort((a, b) => a.startMs - b.startMs)) {
    const last = out[out.length - 1];
    const reach = prev ? prev.startMs + ((prev.durationSeconds ?? DEFAULT_PART_S) + JOIN_GAP_S) * 1000 : -Infinity;
    if (last && prev && dateKey(r.startMs) === last.date && r.startMs <= reach) {
      last.parts.push(r.audio);
      last.durationSeconds = last.durationSeconds === null || r.durationSeconds === null ? null : last.durationSeconds + r.durationSeconds;
    } else {
      out.push({ id: `s-${r.id}`, startMs: r.startMs, date: dateKey(r.startMs), durationSeconds: r.durationSeconds, parts: [r.audio] });
    }
    prev = r;
  }
  return out.reverse();
}

function emptyGroup(id: string, name: string, notSession: NotSession | null): Group {
  return { id, name, slot: null, participants: 0, notSession, sessions: [], clientId: null, skipped: false, named: !!name };
}

export function groupRecordings(all: Recording[], existing: ExistingData): Grouping {
  const list = dropDuplicates(all);
  const therapist = therapistKeys(list, existing.therapistName);
  const keyed = list.map((r) => keyOf(r, therapist));

  // A slot whose recordings match exactly one person or topic group joins it.
  const slotOwners = new Map<string, Set<string>>();
  for (const k of keyed) {
    if (k.kind !== 'person' && k.kind !== 'topic') continue;
    const s = slotKey(slotOf(k.rec.startMs));
    if (!slotOwners.has(s)) slotOwners.set(s, new Set());
    slotOwners.get(s)!.add(k.id);
  }
  const names = new Map(keyed.filter((k) => k.kind !== 'slot').map((k) => [k.id, k.name]));
  for (const k of keyed) {
    if (k.kind !== 'slot') continue;
    const owners = slotOwners.get(k.id);
    if (owners?.size === 1) {
      const [owner] = owners;
      k.id = owner;
      k.name = names.get(owner) ?? '';
      k.kind = owner.startsWith('person:') ? 'person' : 'topic';
    }
  }

  const byGroup = new Map<string, Keyed[]>();
  for (const k of keyed) byGroup.set(k.id, [...(byGroup.get(k.id) ?? []), k]);
  const groups = new Map<string, Group>();
  const short = emptyGroup('not:short', '', 'short');
  const long = emptyGroup('not:long', '', 'long');
  for (const [id, members] of byGroup) {
    const first = members[0];
    const g = emptyGroup(id, first.kind === 'not' ? members.map((m) => m.name).find(Boolean) ?? '' : first.name, first.notSession);
    g.participants = Math.max(...members.map((m) => m.participants));
    if (first.kind === 'slot') {
      g.slot = slotOf(first.rec.startMs);
      g.named = false;
    }
    for (const s of joinSessions(members.map((m) => m.rec))) {
      const d = s.durationSeconds;
      if (!g.notSession && d !== null && d < SHORT_S) short.sessions.push(s);
      else if (!g.notSession && d !== null && d > LONG_S) long.sessions.push(s);
      else g.sessions.push(s);
    }
    if (g.sessions.length > 0) groups.set(id, g);
  }
  for (const g of [short, long]) {
    if (g.sessions.length === 0) continue;
    g.sessions.sort((a, b) => b.startMs - a.startMs);
    groups.set(g.id, g);
  }

  const newest = (g: Group) => g.sessions[0]?.startMs ?? 0;
  const ordered = [...groups.values()].sort((a, b) => newest(b) - newest(a));
  const clientByName = new Map(existing.clients.map((c) => [c.name.trim().toLowerCase(), c.id]));
  const inApp = new Set(existing.sessions.map((s) => `${s.clientId} ${s.date}`));
  const duplicates = new Set<string>();
  for (const g of ordered) {
    if (g.named && !g.notSession) g.clientId = clientByName.get(g.name.trim().toLowerCase()) ?? null;
    if (g.clientId) for (const s of g.sessions) if (inApp.has(`${g.clientId} ${s.date}`)) duplicates.add(s.id);
  }
  const candidates = ordered
    .filter((g) => !g.notSession)
    .flatMap((g) => g.sessions.filter((s) => !duplicates.has(s.id)))
    .sort((a, b) => b.startMs - a.startMs)
    .slice(0, PRESELECT);
  const selected = new Set(candidates.map((s) => s.id));
  const rest = new Set(ordered.filter((g) => !g.notSession && !g.sessions.some((s) => selected.has(s.id))).map((g) => g.id));
  return { groups: ordered, selected, rest, duplicates };
}
