import { describe, expect, it } from 'vitest';
import { activeTurnAt, buildTurns, firstTurnContaining, groupRuns, highlightParts, nextRate, type Turn } from '@/features/sessionPage/lib/turns';

const labels = { therapist: 'Therapist', client: 'Client', turn: (n: number) => `Turn ${n}` };

describe('turns', () => {
  it('come from segments with their role, name and start time', () => {
    const turns = buildTurns(
      {
        id: 't',
        segments: [
          { id: 's1', speaker: 'SPEAKER_therapist', start: 0, text: ' Hello ' },
          { speaker_label: 'клиент', start_seconds: 65.4, content: 'Привет' },
          { role: 'other', start_time: 'x', transcript: 'Someone' },
          { speaker: 'client', speaker_name: 'Anna', start: 70, text: '' },
        ],
      },
      labels,
    );
    expect(turns.map((t) => [t.id, t.speaker, t.speakerRole, t.startSeconds, t.timeLabel, t.text])).toEqual([
      ['s1', 'Therapist', 'therapist', 0, '0:00', 'Hello'],
      ['segment-1', 'Client', 'client', 65.4, '1:05', 'Привет'],
      ['segment-2', 'other', null, null, null, 'Someone'],
    ]);
  });

  it('fall back to the body lines when every segment is blank', () => {
    const turns = buildTurns({ id: 't9', segments: [{ text: '  ' }], body: 'Therapist: How are you?\n\nno speaker here\nClient: Fine' }, labels);
    expect(turns.map((t) => [t.id, t.speaker, t.speakerRole, t.text])).toEqual([
      ['t9-0', 'Therapist', 'therapist', 'How are you?'],
      ['t9-1', 'Turn 2', null, 'no speaker here'],
      ['t9-2', 'Client', 'client', 'Fine'],
    ]);
  });
});

describe('the active turn', () => {
  const t = (id: string, start: number | null): Turn => ({ id, speaker: '', speakerRole: null, ownName: false, startSeconds: start, text: id, timeLabel: null });
  const turns = [t('a', 5), t('untimed', null), t('b', 10), t('c', 20), t('d', 30)];
  it.each([
    [0, 'a'],
    [5, 'a'],
    [9.9, 'a'],
    [10, 'b'],
    [25, 'c'],
    [999, 'd'],
  ])('at %s s is %s', (time, id) => {
    expect(activeTurnAt(turns, time)?.id).toBe(id);
  });
  it('is the first turn when none is timed, none without turns', () => {
    expect(activeTurnAt([t('x', null), t('y', null)], 50)?.id).toBe('x');
    expect(activeTurnAt([], 1)).toBeNull();
  });
});

describe('search and runs', () => {
  it('marks every occurrence in any letter case', () => {
    expect(highlightParts('Worry, WORRY and worrying', 'worry')).toEqual([
      { text: 'Worry', hit: true },
      { text: ', ', hit: false },
      { text: 'WORRY', hit: true },
      { text: ' and ', hit: false },
      { text: 'worry', hit: true },
      { text: 'ing', hit: false },
    ]);
    expect(highlightParts('abc', '  ')).toEqual([{ text: 'abc', hit: false }]);
  });

  it('finds the first turn containing the term', () => {
    const turns = buildTurns({ id: 't', segments: [{ text: 'one' }, { text: 'The Worry window' }, { text: 'worry again' }] }, labels);
    expect(firstTurnContaining(turns, 'WORRY')?.text).toBe('The Worry window');
  });

  it('groups a speaker’s consecutive turns; the client shows by first name', () => {
    const turns = buildTurns(
      { id: 't', segments: [{ speaker: 'therapist', text: 'a' }, { speaker: 'therapist', text: 'b' }, { speaker: 'client', text: 'c' }, { speaker: 'therapist', text: 'd' }] },
      labels,
    );
    expect(groupRuns(turns, { you: 'You', clientFirstName: 'Anna' }).map((r) => [r.label, r.turns.length])).toEqual([
      ['You', 2],
      ['Anna', 1],
      ['You', 1],
    ]);
  });

  it('the speed cycles 1 → 1.25 → 1.5 → 2 → 1', () => {
    expect([1, 1.25, 1.5, 2].map(nextRate)).toEqual([1.25, 1.5, 2, 1]);
  });
});
