import { describe, expect, it } from 'vitest';
import { ASKS_KEY, askChoices, expire, featureUsed, noteCorrected, noteRead, parseAsks, pickTopic, recordNoteSignal, recordSignal, type AsksMemory, type AskWorld } from '@/features/assistant/news/asks';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);
const BLANK: AsksMemory = { noteRead: null, correction: null, uses: {}, feature: {} };
const ALL = new Set(['note_correction', 'notes_quality', 'feature:commands', 'feature:schedule', 'feature:insights', 'pmf', 'periodic']);

function world(o: Partial<AskWorld> = {}): AskWorld {
  return { now: NOW, memory: BLANK, allowed: ALL, settled: new Set(), finishedNotes: 0, firstRecordingAt: null, lastRecordingAt: null, ...o };
}

describe('feature signals', () => {
  it.each<[string, 'commands' | 'schedule' | 'insights', number[], boolean]>([
    ['three commands a day apart', 'commands', [0, 0.5 * DAY, DAY], true],
    ['two commands a day apart', 'commands', [0, DAY], false],
    ['three commands within a day', 'commands', [0, 0.5 * DAY, DAY - 1], false],
    ['two schedule uses a day apart', 'schedule', [0, DAY], true],
    ['two Insights views an hour apart', 'insights', [0, 3_600_000], false],
    ['two Insights views, the first past three days', 'insights', [0, 3 * DAY + 1], false],
  ])('%s → qualifies: %s', (_n, f, offsets, want) => {
    let m = BLANK;
    const start = NOW - 10 * DAY;
    for (const o of offsets) m = featureUsed(m, f, start + o);
    expect(m.feature[f] !== undefined).toBe(want);
  });

  it('keeps only the last five uses', () => {
    let m = BLANK;
    for (let i = 0; i < 7; i++) m = featureUsed(m, 'commands', NOW + i);
    expect(m.uses.commands).toEqual([NOW + 2, NOW + 3, NOW + 4, NOW + 5, NOW + 6]);
  });

  it('lets a read note last three days and a correction two minutes', () => {
    const m = noteCorrected(noteRead(BLANK, NOW), 'edited', NOW);
    expect(expire(m, NOW + 120_000)).toMatchObject({ noteRead: NOW, correction: { at: NOW, variant: 'edited' } });
    expect(expire(m, NOW + 120_001)).toMatchObject({ noteRead: NOW, correction: null });
    expect(expire(m, NOW + 3 * DAY + 1).noteRead).toBeNull();
  });

  it.each([['{'], ['[]'], ['{"noteRead":"x","correction":{"at":1,"variant":"lost"},"uses":{"commands":"a"}}']])('reads %j as no signals', (raw) => {
    expect(parseAsks(raw)).toEqual(BLANK);
  });
});

describe('topic choice', () => {
  const veteran = { finishedNotes: 5, firstRecordingAt: NOW - 60 * DAY, lastRecordingAt: NOW - DAY };
  it.each<[string, Partial<AskWorld>, string | null]>([
    ['nothing happened', {}, null],
    ['a fresh removal comes first', { ...veteran, memory: { ...BLANK, correction: { at: NOW - 1000, variant: 'removed' }, noteRead: NOW } }, 'note_correction_removed_v1'],
    ['a note read, two notes, a week of recording', { memory: { ...BLANK, noteRead: NOW - DAY }, finishedNotes: 2, firstRecordingAt: NOW - 6 * DAY }, 'notes_quality_v1'],
    ['a note read but only five days of recording', { memory: { ...BLANK, noteRead: NOW - DAY }, finishedNotes: 2, firstRecordingAt: NOW - 5 * DAY }, null],
    ['a note read four days ago', { memory: { ...BLANK, noteRead: NOW - 4 * DAY }, finishedNotes: 2, firstRecordingAt: NOW - 9 * DAY }, null],
    ['the older of two qualified features', { memory: { ...BLANK, feature: { insights: NOW - 2 * DAY, schedule: NOW - DAY } } }, 'feature_insights_v1'],
    ['a feature the server does not allow is passed over', { memory: { ...BLANK, feature: { insights: NOW - 2 * DAY, schedule: NOW - DAY } }, allowed: new Set(['feature:schedule']) }, 'feature_schedule_v1'],
    ['fit once the notes topic is settled', { ...veteran, settled: new Set(['notes_quality']), allowed: new Set(['pmf', 'periodic']) }, 'pmf_v1'],
    ['fit waits for the notes topic', { ...veteran, allowed: new Set(['pmf']) }, null],
    ['periodic after eight weeks', { ...veteran, allowed: new Set(['periodic']) }, 'periodic_v1'],
    ['periodic needs a recent recording', { ...veteran, lastRecordingAt: NOW - 15 * DAY, allowed: new Set(['periodic']) }, null],
    ['nothing allowed', { ...veteran, memory: { ...BLANK, correction: { at: NOW, variant: 'edited' } }, allowed: new Set() }, null],
  ])('%s → %s', (_n, o, want) => {
    expect(pickTopic(world(o))?.questionKey ?? null).toBe(want);
  });

  it('marks only corrections as hot', () => {
    expect(pickTopic(world({ memory: { ...BLANK, correction: { at: NOW, variant: 'edited' } } }))).toEqual({ topic: 'note_correction', questionKey: 'note_correction_edited_v1', hot: true });
    expect(pickTopic(world({ memory: { ...BLANK, feature: { schedule: NOW } } }))?.hot).toBe(false);
  });

  it.each([
    ['pmf', ['very', 'somewhat', 'not']],
    ['feature:schedule', ['useful', 'unclear', 'not_needed']],
    ['note_correction', ['inaccurate', 'extra', 'wording', 'other']],
  ])('offers the choices of %s', (topic, want) => {
    expect(askChoices(topic)).toEqual(want);
  });
});

describe('signals from tracked events', () => {
  const storage = () => {
    const kept = new Map<string, string>();
    return { kept, getItem: (k: string) => kept.get(k) ?? null, setItem: (k: string, v: string) => void kept.set(k, v) };
  };

  it.each<[string, Record<string, unknown>, boolean]>([
    ['done', { outcome: 'done' }, true],
    ['confirmed', { outcome: 'confirmed' }, true],
    ['opened', { outcome: 'opened' }, true],
    ['cancelled', { outcome: 'cancelled' }, false],
    ['failed', { outcome: 'failed' }, false],
  ])('a command that ended %s counts as a use: %s', (_n, props, want) => {
    const s = storage();
    recordSignal(s, 'vaxo_command', props, NOW);
    expect(parseAsks(s.getItem(ASKS_KEY)).uses.commands ?? []).toEqual(want ? [NOW] : []);
  });

  it('turns three command uses over a day into a question about commands', () => {
    const s = storage();
    for (const at of [NOW - DAY, NOW - 3_600_000, NOW]) recordSignal(s, 'vaxo_command', { outcome: 'done' }, at);
    recordSignal(s, 'page_opened', {}, NOW);
    expect(pickTopic(world({ memory: parseAsks(s.getItem(ASKS_KEY)) }))?.questionKey).toBe('feature_commands_v1');
  });

  it('a removed point becomes a hot correction question', () => {
    const s = storage();
    recordSignal(s, 'note_point_removed', { surface: 'session' }, NOW);
    expect(pickTopic(world({ memory: parseAsks(s.getItem(ASKS_KEY)) }))).toMatchObject({ questionKey: 'note_correction_removed_v1', hot: true });
  });

  it.each<[string, string, Record<string, unknown>, 'commands' | 'schedule' | 'insights' | null]>([
    ['a created appointment', 'schedule_appointment_created', { recurring: false, mode: 'online' }, 'schedule'],
    ['Insights viewed', 'insights_viewed', { period: '1m', state: 'blocks', blocks_ready: 3 }, 'insights'],
    ['a cancelled appointment', 'schedule_appointment_cancelled', {}, null],
    ['an opened schedule', 'schedule_opened', {}, null],
  ])('%s counts as a use of %s', (_n, event, props, want) => {
    const s = storage();
    recordSignal(s, event, props, NOW);
    const uses = parseAsks(s.getItem(ASKS_KEY)).uses;
    expect(uses).toEqual(want ? { [want]: [NOW] } : {});
  });

  it('two Insights views a day apart become a question about Insights', () => {
    const s = storage();
    recordSignal(s, 'insights_viewed', {}, NOW - DAY);
    recordSignal(s, 'insights_viewed', {}, NOW);
    expect(pickTopic(world({ memory: parseAsks(s.getItem(ASKS_KEY)) }))?.questionKey).toBe('feature_insights_v1');
  });

  it('a note read on the page makes notes quality eligible and keeps the other signals', () => {
    const s = storage();
    recordSignal(s, 'insights_viewed', {}, NOW - DAY);
    recordNoteSignal(s, 'read', NOW);
    const m = parseAsks(s.getItem(ASKS_KEY));
    expect(m).toMatchObject({ noteRead: NOW, correction: null, uses: { insights: [NOW - DAY] } });
    expect(pickTopic(world({ memory: m, finishedNotes: 2, firstRecordingAt: NOW - 7 * DAY }))?.questionKey).toBe('notes_quality_v1');
  });

  it('an edited point after a removed one asks about the edit', () => {
    const s = storage();
    recordSignal(s, 'note_point_removed', { surface: 'session_page', source: 'ai' }, NOW - 5_000);
    recordNoteSignal(s, 'edited', NOW);
    expect(pickTopic(world({ memory: parseAsks(s.getItem(ASKS_KEY)) }))).toEqual({ topic: 'note_correction', questionKey: 'note_correction_edited_v1', hot: true });
  });
});
