// Which stops name the client quick start chose by itself, and where "Another client" leads.
import { describe, expect, it } from 'vitest';
import { changeClientAddress, savedForClient } from '@/features/activeSession/lib/savedFor';
import { RecordingTargetHandoff } from '@/features/schedule/lib/recordingTarget';

const velna = { id: 'c1', label: 'Velna', avatar: '' };
const orin = { id: 'c2', label: 'Orin', avatar: '' };

describe('the saved-to toast after a stop', () => {
  // rememberedAgoMs: how long before the page opened quick start handed over its choice (null: no hand-off).
  it.each([
    { why: 'chosen by quick start moments ago, kept', rememberedAgoMs: 2_000, quickStart: true, picked: false, client: velna, named: 'c1' },
    { why: 'chosen exactly 30 s ago', rememberedAgoMs: 30_000, quickStart: true, picked: false, client: velna, named: 'c1' },
    { why: 'the hand-off is older than 30 s', rememberedAgoMs: 30_001, quickStart: true, picked: false, client: velna, named: null },
    { why: 'the therapist picked a client here', rememberedAgoMs: 2_000, quickStart: true, picked: true, client: velna, named: null },
    { why: 'the recording runs for another client', rememberedAgoMs: 2_000, quickStart: true, picked: false, client: orin, named: null },
    { why: 'no client after a failed assignment', rememberedAgoMs: 2_000, quickStart: true, picked: false, client: null, named: null },
    { why: 'quick start is off', rememberedAgoMs: 2_000, quickStart: false, picked: false, client: velna, named: null },
    { why: 'nothing was handed over', rememberedAgoMs: null, quickStart: true, picked: false, client: velna, named: null },
  ])('$why', ({ rememberedAgoMs, quickStart, picked, client, named }) => {
    let now = 1_000_000;
    const handoff = new RecordingTargetHandoff(() => now);
    if (rememberedAgoMs !== null) {
      handoff.remember('c1');
      now += rememberedAgoMs;
    }
    const got = savedForClient({ quickStart, autoChosenId: handoff.take(), client, pickedHere: picked });
    expect(got?.id ?? null).toBe(named);
  });

  it('"Another client" opens the sessions tab asking to change the client of the session made after the time', () => {
    expect(changeClientAddress('c 1', 1_700_000_000_123.4)).toBe('/clients/c%201?tab=sessions&changeClientAfter=1700000000123');
  });
});
