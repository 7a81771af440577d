import { describe, expect, it } from 'vitest';
import { dropDuplicates, groupRecordings, joinSessions, slotOf, therapistKeys, topicName, type Recording } from '@/features/audioImport/lib/grouping';
import { participantName, parseMeetingFolder } from '@/features/audioImport/lib/zoomNames';

describe('Zoom meeting folder names', () => {
  it.each([
    { name: '2024-03-05 18.30.00 Anna Petrova', start: new Date(2024, 2, 5, 18, 30, 0).getTime(), topic: 'Anna Petrova' },
    { name: '2024-03-05 09.05.07', start: new Date(2024, 2, 5, 9, 5, 7).getTime(), topic: null },
    { name: '2024-12-31 23.59.59  Supervision group ', start: new Date(2024, 11, 31, 23, 59, 59).getTime(), topic: 'Supervision group' },
  ])('$name', ({ name, start, topic }) => {
    expect(parseMeetingFolder(name)).toEqual({ startMs: start, topic });
  });

  it.each(['2024-02-30 10.00.00 Bad day', '2024-03-05 25.00.00', '2024-03-05_10.00.00', 'Zoom', '24-03-05 10.00.00'])('%s is not a meeting', (name) => {
    expect(parseMeetingFolder(name)).toBeNull();
  });
});

describe('participant names from file names', () => {
  it.each([
    ['audioAnnaPetrova11234567.m4a', 'Anna Petrova'],
    ['audioMaria_Ivanova21234.m4a', 'Maria Ivanova'],
    ['audioИванПетров31234.m4a', 'Иван Петров'],
    ['audioOlga1.m4a', 'Olga'],
    ['audioiPhone21234.m4a', null],
    ['audioSamsungGalaxy.m4a', null],
    ['audioGuest123.m4a', null],
    ['audioZoomUser1.m4a', null],
    ['audioУчастник5.m4a', null],
    ['audioJ1234.m4a', null],
    ['audio12345.m4a', null],
    ['audioDesktopXYZ.m4a', null],
  ])('%s → %s', (file, want) => {
    expect(participantName(file)).toBe(want);
  });
});

let n = 0;
function rec(startIso: string, over: Partial<Recording> & { size?: number } = {}): Recording {
  const size = over.size ?? 1000 + n;
  n += 1;
  return {
    id: `rec-${n}`,
    startMs: new Date(startIso).getTime(),
    durationSeconds: 50 * 60,
    topic: null,
    participants: [],
    audio: { kind: 'native', root: '/z', rel: `r${n}.m4a`, name: `r${n}.m4a`, size },
    ...over,
  };
}

const existing = { therapistName: 'Elena Smirnova', clients: [{ id: 'c-anna', name: 'anna petrova' }], sessions: [] };

describe('duplicates', () => {
  it('copies of one size an hour apart count once; other sizes stay', () => {
    const kept = dropDuplicates([rec('2024-03-05T10:00:00', { size: 5 }), rec('2024-03-05T11:00:00', { size: 5 }), rec('2024-03-05T12:00:00', { size: 6 })]);
    expect(kept.map((r) => r.audio.kind === 'native' && r.audio.size)).toEqual([5, 6]);
  });
  it('starts under two minutes apart count once whatever their size; three hours apart they stay', () => {
    expect(dropDuplicates([rec('2024-03-05T10:00:00'), rec('2024-03-05T10:01:30')])).toHaveLength(1);
    expect(dropDuplicates([rec('2024-03-05T10:00:00', { size: 9 }), rec('2024-03-05T13:00:00', { size: 9 })])).toHaveLength(2);
  });
});

describe('the therapist among the participants', () => {
  it.each([
    {
      name: 'by name',
      list: [['Smirnova Elena', 'Anna'], ['Elena', 'Anna']],
      want: ['elena', 'smirnova elena'],
    },
    {
      name: 'by count when the name gives nobody: seen in 2 of 3 meetings (60 % rounded up)',
      list: [['Lena S', 'Anna'], ['Lena S', 'Boris'], ['Olga', 'Mark']],
      want: ['lena s'],
    },
    {
      name: 'not by count when the name found someone (the client seen most is still the client)',
      list: [['Elena Smirnova', 'Anna'], ['Elena Smirnova', 'Anna']],
      want: ['elena smirnova'],
    },
    {
      name: 'not by count on a tie',
      list: [['Lena', 'Anna'], ['Lena', 'Anna']],
      want: [],
    },
  ])('$name', ({ list, want }) => {
    const recs = list.map((participants, i) => rec(`2024-03-0${i + 1}T10:00:00`, { participants }));
    expect([...therapistKeys(recs, 'Elena Smirnova')].sort()).toEqual(want);
  });
  it('nobody by count when a single meeting has two participants', () => {
    expect([...therapistKeys([rec('2024-03-01T10:00:00', { participants: ['Lena', 'Anna'] })], '')]).toEqual([]);
  });
});

describe('grouping', () => {
  it('two recordings 30 minutes apart for one client become one session of two parts', () => {
    const g = groupRecordings(
      [
        rec('2024-03-05T10:00:00', { participants: ['Anna Petrova', 'Elena Smirnova'], durationSeconds: 25 * 60 }),
        rec('2024-03-05T10:30:00', { participants: ['Anna Petrova', 'Elena Smirnova'], durationSeconds: 25 * 60 }),
      ],
      existing,
    );
    expect(g.groups).toHaveLength(1);
    const [group] = g.groups;
    expect(group).toMatchObject({ name: 'Anna Petrova', clientId: 'c-anna', notSession: null });
    expect(group.sessions).toHaveLength(1);
    expect(group.sessions[0].parts).toHaveLength(2);
    expect(group.sessions[0].durationSeconds).toBe(50 * 60);
    expect(g.selected.has(group.sessions[0].id)).toBe(true);
  });

  it('a supervision topic, a group topic and a short call are not sessions and not chosen', () => {
    const g = groupRecordings(
      [
        rec('2024-03-05T10:00:00', { topic: 'Supervision group' }),
        rec('2024-03-06T10:00:00', { topic: 'Вебинар по КПТ' }),
        rec('2024-03-07T10:00:00', { participants: ['Boris'], durationSeconds: 600 }),
        rec('2024-03-08T10:00:00', { participants: ['A', 'Bo', 'Cy', 'Di'] }),
      ],
      existing,
    );
    const kinds = Object.fromEntries(g.groups.map((x) => [x.notSession, x.sessions.length]));
    expect(kinds).toEqual({ supervision: 1, group: 2, short: 1 });
    expect(g.selected.size).toBe(0);
  });

  it('a weekly slot with no names joins the one person seen at that time', () => {
    const g = groupRecordings(
      [
        rec('2024-03-04T18:00:00', { participants: ['Boris Ivanov'] }),
        rec('2024-03-11T18:05:00'),
        rec('2024-03-18T17:55:00'),
      ],
      existing,
    );
    expect(g.groups.map((x) => [x.name, x.sessions.length])).toEqual([['Boris Ivanov', 3]]);
  });

  it('a slot group keeps its slot when nobody else is seen then; a topic names a group', () => {
    const g = groupRecordings([rec('2024-03-04T18:00:00'), rec('2024-03-11T18:10:00'), rec('2024-03-06T12:00:00', { topic: 'Session with Mark 2' })], existing);
    const slot = g.groups.find((x) => x.slot);
    expect(slot?.slot).toEqual(slotOf(new Date('2024-03-04T18:00:00').getTime()));
    expect(slot?.named).toBe(false);
    expect(g.groups.find((x) => x.id.startsWith('topic:'))?.name).toBe('Mark');
  });

  it('only the ten newest sessions are chosen; sessions already in the app are not', () => {
    const list = Array.from({ length: 12 }, (_, i) => rec(`2024-03-${String(i + 1).padStart(2, '0')}T10:00:00`, { participants: [i < 6 ? 'Anna Petrova' : 'Olga'] }));
    const g = groupRecordings(list, { ...existing, sessions: [{ clientId: 'c-anna', date: '2024-03-06' }] });
    expect(g.selected.size).toBe(10);
    expect(g.duplicates.size).toBe(1);
    const anna = g.groups.find((x) => x.clientId === 'c-anna')!;
    expect(anna.sessions.filter((s) => g.selected.has(s.id)).map((s) => s.date)).toEqual(['2024-03-05', '2024-03-04', '2024-03-03', '2024-03-02']);
  });
});

describe('joining parts and topic names', () => {
  it('a part later than the previous part plus 15 minutes is its own session', () => {
    const s = joinSessions([rec('2024-03-05T10:00:00', { durationSeconds: 1800 }), rec('2024-03-05T10:46:00', { durationSeconds: 1800 })]);
    expect(s.map((x) => x.parts.length)).toEqual([1, 1]);
  });
  it('an unknown part length counts as 45 minutes', () => {
    const s = joinSessions([rec('2024-03-05T10:00:00', { durationSeconds: null }), rec('2024-03-05T10:59:00', { durationSeconds: null })]);
    expect(s.map((x) => [x.parts.length, x.durationSeconds])).toEqual([[2, null]]);
  });
  it.each([
    ['Session with Anna', 'Anna'],
    ['Сессия с Иваном 3', 'Иваном'],
    ["Elena Smirnova's Zoom Meeting", null],
    ['Personal Meeting Room', null],
    ['one two three four five', null],
    ['12345', null],
  ])('topic %s → %s', (topic, want) => {
    expect(topicName(topic)).toBe(want);
  });
});
