// Product questions: the signals that make a topic worth asking about (a note read, a note
// corrected, a feature used on different days), and the first topic the user may be asked now.

const DAY = 86_400_000;
export const SIGNAL_LIFE_MS = 3 * DAY;
export const CORRECTION_LIFE_MS = 120_000;
export const NOTE_READ_MS = 30_000;
export const USES_KEPT = 5;
export const ASKS_KEY = 'vantor:vaxo-asks';

export type Feature = 'commands' | 'schedule' | 'insights';
/** Uses that make a feature qualify, at least a day apart from first to last. */
export const USES_NEEDED: Record<Feature, number> = { commands: 3, schedule: 2, insights: 2 };

export interface AsksMemory {
  noteRead: number | null;
  correction: { at: number; variant: 'removed' | 'edited' } | null;
  uses: Partial<Record<Feature, number[]>>;
  feature: Partial<Record<Feature, number>>;
}

const FEATURES = Object.keys(USES_NEEDED) as Feature[];
const time = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v) && v >= 0;

export function parseAsks(raw: string | null): AsksMemory {
  const m: AsksMemory = { noteRead: null, correction: null, uses: {}, feature: {} };
  if (!raw) return m;
  try {
    const doc: unknown = JSON.parse(raw);
    if (typeof doc !== 'object' || doc === null || Array.isArray(doc)) return m;
    const o = doc as Record<string, unknown>;
    if (time(o.noteRead)) m.noteRead = o.noteRead;
    const c = o.correction as Record<string, unknown> | null | undefined;
    if (c && time(c.at) && (c.variant === 'removed' || c.variant === 'edited')) m.correction = { at: c.at, variant: c.variant };
    const uses = (o.uses ?? {}) as Record<string, unknown>;
    const feature = (o.feature ?? {}) as Record<string, unknown>;
    for (const f of FEATURES) {
      const u = uses[f];
      if (Array.isArray(u)) m.uses[f] = u.filter(time).slice(-USES_KEPT);
      if (time(feature[f])) m.feature[f] = feature[f];
    }
  } catch {
    // An unreadable memory counts as no signals.
  }
  return m;
}

/** Drops the signals that went stale: three days, a correction after two minutes. */
export function expire(m: AsksMemory, now: number): AsksMemory {
  const fresh = (t: number | null | undefined, life = SIGNAL_LIFE_MS) => t !== null && t !== undefined && now - t <= life;
  const out: AsksMemory = {
    noteRead: fresh(m.noteRead) ? m.noteRead : null,
    correction: m.correction && fresh(m.correction.at, CORRECTION_LIFE_MS) ? m.correction : null,
    uses: {},
    feature: {},
  };
  for (const f of FEATURES) {
    const u = (m.uses[f] ?? []).filter((t) => fresh(t));
    if (u.length) out.uses[f] = u;
    if (fresh(m.feature[f])) out.feature[f] = m.feature[f];
  }
  return out;
}

export const noteRead = (m: AsksMemory, now: number): AsksMemory => ({ ...m, noteRead: now });

export const noteCorrected = (m: AsksMemory, variant: 'removed' | 'edited', now: number): AsksMemory => ({ ...m, correction: { at: now, variant } });

/** One use of a feature; it qualifies once enough uses span at least a day. */
export function featureUsed(m: AsksMemory, f: Feature, now: number): AsksMemory {
  const uses = [...expire(m, now).uses[f] ?? [], now].slice(-USES_KEPT);
  const out: AsksMemory = { ...m, uses: { ...m.uses, [f]: uses } };
  if (m.feature[f] === undefined && uses.length >= USES_NEEDED[f] && now - uses[0] >= DAY) out.feature = { ...m.feature, [f]: now };
  return out;
}

export interface AskWorld {
  now: number;
  memory: AsksMemory;
  /** Topics the server allows asking about, and the ones already settled. */
  allowed: ReadonlySet<string>;
  settled: ReadonlySet<string>;
  finishedNotes: number;
  firstRecordingAt: number | null;
  lastRecordingAt: number | null;
}

export interface AskTopic {
  topic: string;
  questionKey: string;
  /** A correction is asked about while it is fresh, past the budget's usual pauses. */
  hot: boolean;
}

/** The first topic the user may be asked about now, or nothing. */
export function pickTopic(w: AskWorld): AskTopic | null {
  const m = expire(w.memory, w.now);
  const ok = (t: string) => w.allowed.has(t);
  if (m.correction && ok('note_correction')) return { topic: 'note_correction', questionKey: `note_correction_${m.correction.variant}_v1`, hot: true };
  const since = (t: number | null) => (t === null ? -1 : w.now - t);
  const recordingDays = since(w.firstRecordingAt);
  const recentRecording = w.lastRecordingAt !== null && since(w.lastRecordingAt) <= 14 * DAY;
  if (m.noteRead !== null && w.finishedNotes >= 2 && recordingDays >= 6 * DAY && ok('notes_quality')) return { topic: 'notes_quality', questionKey: 'notes_quality_v1', hot: false };
  const qualified = FEATURES.filter((f) => m.feature[f] !== undefined).sort((a, b) => m.feature[a]! - m.feature[b]!);
  for (const f of qualified) if (ok(`feature:${f}`)) return { topic: `feature:${f}`, questionKey: `feature_${f}_v1`, hot: false };
  if (w.finishedNotes >= 3 && recordingDays >= 14 * DAY && recentRecording && w.settled.has('notes_quality') && ok('pmf')) return { topic: 'pmf', questionKey: 'pmf_v1', hot: false };
  if (recordingDays >= 56 * DAY && recentRecording && ok('periodic')) return { topic: 'periodic', questionKey: 'periodic_v1', hot: false };
  return null;
}

/** The choices each question offers. */
export function askChoices(topic: string): readonly string[] {
  if (topic === 'notes_quality') return ['useful', 'too_much', 'inaccurate', 'unclear'];
  if (topic === 'pmf') return ['very', 'somewhat', 'not'];
  if (topic === 'note_correction') return ['inaccurate', 'extra', 'wording', 'other'];
  if (topic === 'periodic') return ['speed', 'accuracy', 'missing', 'all_good'];
  return ['useful', 'unclear', 'not_needed'];
}

/** What a tracked event tells the questions, if anything. */
export function signalOf(event: string, props: Record<string, unknown>): { feature: Feature } | { correction: 'removed' | 'edited' } | null {
  if (event === 'vaxo_command') return ['done', 'confirmed', 'opened'].includes(String(props.outcome)) ? { feature: 'commands' } : null;
  if (event === 'schedule_appointment_created') return { feature: 'schedule' };
  if (event === 'insights_viewed') return { feature: 'insights' };
  if (event === 'note_point_removed') return { correction: 'removed' };
  return null;
}

type AsksStore = Pick<Storage, 'getItem' | 'setItem'>;

function update(storage: AsksStore, now: number, change: (m: AsksMemory) => AsksMemory): void {
  storage.setItem(ASKS_KEY, JSON.stringify(change(expire(parseAsks(storage.getItem(ASKS_KEY)), now))));
}

/** Records a tracked event's signal in the stored memory, dropping what went stale. */
export function recordSignal(storage: AsksStore, event: string, props: Record<string, unknown>, now: number): void {
  const s = signalOf(event, props);
  if (!s) return;
  update(storage, now, (m) => ('feature' in s ? featureUsed(m, s.feature, now) : noteCorrected(m, s.correction, now)));
}

/** What the session page tells directly: a note read long enough, or a point edited. */
export function recordNoteSignal(storage: AsksStore, kind: 'read' | 'edited', now: number): void {
  update(storage, now, (m) => (kind === 'read' ? noteRead(m, now) : noteCorrected(m, 'edited', now)));
}
