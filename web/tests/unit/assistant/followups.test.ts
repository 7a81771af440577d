import { describe, expect, it } from 'vitest';
import { ellipticalFollowUp, isHelpRequest, isNewDialog, isRedo, isUndo, sameForAnotherClient } from '@/features/assistant/grammar/followups';
import file from './cases/followups.json';

describe('follow-ups', () => {
  it.each(file.newDialog)('new dialog: $name', (c) => expect(isNewDialog(c.line)).toBe(c.expect));
  it.each(file.undo)('undo: $name', (c) => expect(isUndo(c.line)).toBe(c.expect));
  it.each(file.redo)('redo: $name', (c) => expect(isRedo(c.line)).toBe(c.expect));
  it.each(file.sameFor)('the same for another client: $name', (c) => expect(sameForAnotherClient(c.line)).toBe(c.expect));
  it.each(file.elliptical)('elliptical: $name', (c) => expect(ellipticalFollowUp(c.line, c.last)).toEqual(c.expect));
  it.each(file.help)('help question: $name', (c) => expect(isHelpRequest(c.line)).toBe(c.expect));
});
