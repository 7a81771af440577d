import { describe, expect, it } from 'vitest';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { readDate } from '@/features/assistant/skills/dates';
import { scheduleCommand } from '@/features/assistant/skills/scheduleGrammar';
import cases from './cases/schedule.json';

const now = new Date(2026, 2, 10, 14, 0).getTime();

describe('schedule command grammar', () => {
  it.each(cases)('$name', (c) => {
    expect(scheduleCommand(normaliseRequest(c.line), (t) => readDate(t, now) !== null)).toEqual(c.expect);
  });
});
