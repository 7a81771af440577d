// Seeded sample data for the insights view's preview mode: the same clients and day always give
// the same sessions and skill figures.
import { dayOf, keyOf, localDateKey, weekdayOf } from './days';
import { roundHalfEven } from './round';
import { type SkillGroup, type SkillId, type WeekRow, skillGroup } from './skills';
import { type DialogueCode, type Move, type SessionStat, type SessionStats, type Theme, DIALOGUE_CODES, MOVES } from './types';

export const PREVIEW_SEED = 1597;

/** A 32-bit generator; each call gives a value in [0, 1). State lives in the closure. */
export function prng(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s ^ (s >>> 15), 0x85ebca6b) + 0x9e3779b9) >>> 0;
    return s / 2 ** 32;
  };
}

const FEELING_THEMES: readonly Theme[] = ['anxiety', 'shame', 'anger', 'sadness', 'closeness'];
const BASE_WEIGHTS: Record<DialogueCode, number> = { o: 24, c: 18, r: 22, e: 8, a: 3, s: 1, x: 23 };
const SAMPLE_TURNS: Record<DialogueCode, string> = {
  o: 'What was that like for you?',
  c: 'Did you sleep better this week?',
  r: 'It sounds like you felt left alone with it.',
  e: 'Worry often grows when we try to push it away.',
  a: 'You could try writing it down in the evening.',
  s: 'So far we have talked about work and about your sister.',
  x: 'Shall we book the next session for Thursday?',
};
const SAMPLE_PHRASES = ['you know', 'I mean', 'let us see', 'in a way', 'right'];
const FILLERS = ['um', 'uh', 'like'];
const SAMPLE_EXCHANGES = [
  { before: 'I keep thinking I will mess it up again.', you: 'What happens in you when that thought comes?', after: 'My chest gets tight, like before an exam.' },
  { before: 'Nobody at home noticed anything.', you: 'That sounds lonely. What did you need from them?', after: 'Maybe just for someone to ask.' },
  { before: 'I snapped at him and then felt awful.', you: 'Let us slow down and look at the moment right before you snapped.', after: 'I was already tired and he laughed.' },
  { before: 'It is silly to be upset about it.', you: 'You are upset, and it matters here.', after: 'Okay. It does matter to me.' },
];

export type PreviewMode = 'full' | 'start' | 'partial';

function pick<T>(list: readonly T[], v: number): T {
  return list[Math.min(list.length - 1, Math.floor(v * list.length))];
}

function clock(v: number): string {
  const seconds = Math.floor(v * 3000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

function previewStats(next: () => number, clientPos: number): SessionStats {
  const offset = (clientPos % 7) * 3 - 9;
  const sh = Math.min(70, Math.max(12, roundHalfEven(33 + offset + (next() - 0.5) * 10)));
  const dc: Partial<Record<DialogueCode, number>> = {};
  for (const code of DIALOGUE_CODES) dc[code] = roundHalfEven(BASE_WEIGHTS[code] * 0.5 * (0.6 + 0.8 * next()));
  const dx: Partial<Record<DialogueCode, Array<{ time: string; text: string }>>> = {};
  for (const code of DIALOGUE_CODES) dx[code] = [{ time: clock(next()), text: SAMPLE_TURNS[code] }];
  const mv: Array<[Theme, Move]> = [];
  const pairs = 6 + Math.floor(next() * 10);
  for (let i = 0; i < pairs; i += 1) {
    const theme: Theme = next() < 0.08 ? 'other' : pick(FEELING_THEMES, next());
    const move: Move = next() < 0.4 ? 'feeling' : next() < 0.55 ? 'thought' : pick(MOVES, next());
    mv.push([theme, move]);
  }
  const shown = mv.find(([theme]) => theme !== 'other');
  const exchange = SAMPLE_EXCHANGES[0];
  const mc = shown ? [{ theme: shown[0], move: shown[1], time: '23:10', client: exchange.before, you: exchange.you }] : [];
  const rs = Array.from({ length: 20 }, () => 5 + Math.floor(next() * 41));
  const ph = SAMPLE_PHRASES.flatMap((t) =>
    next() < 0.5 ? [{ t, n: 1 + Math.floor(next() * 3), r: [8 + Math.floor(next() * 31)], c: pick(DIALOGUE_CODES, next()), ex: { time: '31:02' } }] : [],
  );
  const cn = Object.fromEntries(FILLERS.map((f) => [f, Math.floor(next() * 13)]));
  return { v: 1, sh, dc, dx, mv, mc, ph, rs, cn };
}

/** Sessions of the 360 days before now (weekdays only), for the first 18 of the given clients. */
export function previewSessions(clientIds: readonly string[], mode: PreviewMode, now: Date): SessionStat[] {
  const clients = clientIds.slice(0, 18);
  if (clients.length === 0) return [];
  const next = prng(PREVIEW_SEED);
  const today = dayOf(localDateKey(now));
  const out: SessionStat[] = [];
  for (let back = 0; back < 360; back += 1) {
    const day = today - back;
    if (weekdayOf(day) >= 5) continue;
    const date = keyOf(day);
    const many = Math.floor(4 * next()) + (back < 180 ? 1 : 0);
    for (let n = 0; n < many; n += 1) {
      const pos = Math.floor(next() * clients.length);
      out.push({
        id: `preview-${back}-${n}`,
        clientId: clients[pos],
        date,
        createdAt: `${date}T1${n}:00:00Z`,
        status: 'ready',
        skipReason: null,
        durationSeconds: 60 * (45 + Math.floor(next() * 16)),
        stats: previewStats(next, pos),
      });
    }
  }
  if (mode === 'start') return out.slice(0, 3);
  if (mode === 'partial') {
    return out
      .filter((s) => today - dayOf(s.date) < 21)
      .slice(0, 9)
      .map((s, i) => {
        if (i >= 5 || !s.stats) return s;
        const { dc: _dc, dx: _dx, mv: _mv, mc: _mc, ...rest } = s.stats;
        return { ...s, status: 'pending_llm', stats: rest };
      });
  }
  return out;
}

export type Episode = {
  id: string;
  sessionId: string;
  clientId: string | null;
  date: string;
  start: number;
  criteria: string;
  clientResponse: string;
  rationale: string;
  rejected: boolean;
  before: string;
  you: string;
  after: string;
};

type Outcome = 'na' | 'analyzing' | 'error' | 'errorFinal' | 'insufficient' | 'found' | 'none';

const FOUND_CHANCE: Partial<Record<SkillId, number>> = { understanding: 0.6, rupture: 0.12 };

/** A stable seed for one session and skill (FNV-1a over the text). */
function seedOf(text: string): number {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i += 1) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return h;
}

export type PreviewSkillsSource = {
  methods: string[];
  weeks: (skill: SkillId, from: string, to: string) => WeekRow[];
  episodes: (skill: SkillId, from: string, to: string) => Episode[];
  mark: (episodeId: string, rejected: boolean) => void;
  retry: () => void;
};

/** The skills figures of the preview sessions, kept in memory; marks live as long as the source. */
export function previewSkillsSource(sessions: readonly SessionStat[], mode: 'normal' | 'states'): PreviewSkillsSource {
  const clientOrder = new Map<string, number>();
  for (const s of sessions) if (s.clientId != null && !clientOrder.has(s.clientId)) clientOrder.set(s.clientId, clientOrder.size);
  const newest = sessions.reduce((m, s) => Math.max(m, dayOf(s.date)), -Infinity);
  const rejected = new Set<string>();

  const methodOf = (clientId: string | null): SkillGroup => ((clientOrder.get(clientId ?? '') ?? 1) % 3 === 0 ? 'cbt' : 'gestalt');

  const outcome = (s: SessionStat, index: number, skill: SkillId): Outcome => {
    const group = skillGroup(skill);
    if (group !== 'common' && group !== methodOf(s.clientId)) return 'na';
    if (mode === 'states') {
      if (newest - dayOf(s.date) < 6) return 'analyzing';
      if (index >= 40 && (index - 40) % 97 === 0) return (index - 40) % 194 === 0 ? 'errorFinal' : 'error';
    }
    const v = prng(seedOf(`${s.id}:${skill}`))();
    if (v < 0.05) return 'insufficient';
    if (v < 0.05 + (FOUND_CHANCE[skill] ?? 0.4)) return 'found';
    return 'none';
  };

  const episodesOf = (s: SessionStat, skill: SkillId): Episode[] => {
    const next = prng(seedOf(`${s.id}:${skill}:episodes`));
    const many = 1 + Math.floor(next() * 3);
    return Array.from({ length: many }, (_, k) => {
      const id = `${s.id}:${skill}:${k + 1}`;
      const sample = pick(SAMPLE_EXCHANGES, next());
      return {
        id,
        sessionId: s.id,
        clientId: s.clientId,
        date: s.date,
        start: 300 + Math.floor(next() * 2401),
        criteria: skill,
        clientResponse: 'engaged',
        rationale: 'The reply follows what the client has just said.',
        rejected: rejected.has(id),
        ...sample,
      };
    });
  };

  const inRange = (from: string, to: string) => {
    const a = dayOf(from);
    const b = dayOf(to);
    return sessions.map((s, index) => ({ s, index })).filter(({ s }) => dayOf(s.date) >= a && dayOf(s.date) <= b);
  };

  return {
    methods: ['cbt', 'gestalt'],
    weeks(skill, from, to) {
      const rows = new Map<string, WeekRow>();
      for (const { s, index } of inRange(from, to)) {
        const day = dayOf(s.date);
        const weekStart = keyOf(day - weekdayOf(day));
        let row = rows.get(weekStart);
        if (!row) {
          row = { week_start: weekStart, found: 0, analyzed: 0, analyzing: 0, error: 0, insufficient: 0, na: 0, error_final: 0, marked: 0 };
          rows.set(weekStart, row);
        }
        const o = outcome(s, index, skill);
        if (o === 'found' || o === 'none') row.analyzed += 1;
        if (o === 'found') {
          if (episodesOf(s, skill).some((e) => !e.rejected)) row.found += 1;
          else row.marked += 1;
        }
        if (o === 'analyzing') row.analyzing += 1;
        if (o === 'error' || o === 'errorFinal') row.error += 1;
        if (o === 'errorFinal') row.error_final += 1;
        if (o === 'insufficient') row.insufficient += 1;
        if (o === 'na') row.na += 1;
      }
      return [...rows.values()].sort((a, b) => (a.week_start < b.week_start ? -1 : 1));
    },
    episodes(skill, from, to) {
      return inRange(from, to)
        .filter(({ s, index }) => outcome(s, index, skill) === 'found')
        .flatMap(({ s }) => episodesOf(s, skill))
        .sort((a, b) => (a.date === b.date ? a.start - b.start : a.date < b.date ? 1 : -1));
    },
    mark(episodeId, isRejected) {
      if (isRejected) rejected.add(episodeId);
      else rejected.delete(episodeId);
    },
    retry() {},
  };
}
