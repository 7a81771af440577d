// Runs under any device time zone; scripts/tz-matrix.sh runs it under Europe/Moscow and America/Los_Angeles.
import { describe, expect, it } from 'vitest';
import { readDate, readTime } from '@/features/assistant/skills/dates';
import file from './cases/dates.json';

const now = new Date(2026, 2, 10, 14, 0).getTime();
const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;

describe('reading dates and times', () => {
  it.each(file.cases)('$name', (c) => {
    expect({ date: readDate(c.text, now), time: readTime(c.text) }).toEqual({ date: c.date, time: c.time });
  });

  const zoned = file.instants.cases.filter((c) => zone in c);
  it.runIf(zoned.length > 0).each(zoned)(`near midnight in ${zone}: $name`, (c) => {
    expect(readDate(c.text, Date.parse(file.instants.utc))).toBe((c as Record<string, string>)[zone]);
  });
});
