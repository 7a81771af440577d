import { describe, expect, it } from 'vitest';
import { sessionPage } from '@/i18n/locales/en/sessionPage';
import { buildSections, derivedTitle, justTranscribed, rebuildEstimate, sectionsFromNoteBody } from '@/features/sessionPage/lib/sections';
import type { NotePointRow } from '@/features/sessionPage/api/types';

const row = (id: string, block_key: string, text: string, over: Partial<NotePointRow> = {}): NotePointRow => ({
  id, session_id: 's', block_key, text, source: 'ai', status: 'accepted', level: 0, original_ai_text: null, transcript_segment_ids: ['seg-1', 3, null],
  done_at: null, deleted_at: null, created_at: null, nli_status: null, nli_min_score: null, ...over,
});
const base = { points: [] as NotePointRow[], layoutKeys: [], blockSet: null, noteBody: '', turnCount: 4, defaultTitles: sessionPage.summary.sections };

describe('sections', () => {
  it('without points or layout come from the note body, unstored and citing nothing', () => {
    const body = 'Themes: Work stress keeps her awake. She replays emails!\n- Feels anxious before meetings. Panic once on Monday.\nPlan: homework is a worry window. Next week we review it.';
    const s = buildSections({ ...base, noteBody: body });
    expect(s.map((x) => [x.key, x.points.map((p) => p.text)])).toEqual([
      ['keyThemes', ['Work stress keeps her awake.', 'She replays emails!', 'Feels anxious before meetings.']],
      ['emotionalState', ['Panic once on Monday.', 'homework is a worry window.', 'Next week we review it.']],
      ['agreements', ['homework is a worry window.', 'Next week we review it.']],
      ['risks', ['Panic once on Monday.']],
      ['nextSessionPlan', ['homework is a worry window.', 'Next week we review it.']],
    ]);
    const all = s.flatMap((x) => x.points);
    expect(all.every((p) => !p.persisted && p.citationIndex === null && p.transcriptSegmentIds.length === 0)).toBe(true);
  });

  it('without a plan the next-session plan is the last three pieces', () => {
    expect(sectionsFromNoteBody('One. Two. Three. Four.').nextSessionPlan).toEqual(['Two.', 'Three.', 'Four.']);
  });

  it('follow the layout when it has items, dropping deleted points and non-string citations', () => {
    const s = buildSections({
      ...base,
      points: [row('1', 'a', 'kept'), row('2', 'a', 'gone', { deleted_at: '2026-01-01' }), row('3', 'zzz', 'not in layout', { nli_status: 'ungrounded' })],
      layoutKeys: [{ key: 'a', title: 'A' }, { key: 'b', title: 'B' }],
    });
    expect(s.map((x) => [x.key, x.points.map((p) => p.text)])).toEqual([['a', ['kept']], ['b', []]]);
    expect(s[0].points[0].transcriptSegmentIds).toEqual(['seg-1']);
  });

  it('without a layout use the block set and append blocks that only have points', () => {
    const s = buildSections({
      ...base,
      points: [row('1', 'x', 'x point'), row('2', 'risks', 'a risk')],
      blockSet: [{ block_key: 'x', heading: 'X block' }, { block_key: '', heading: 'bad' }],
    });
    expect(s.map((x) => [x.key, x.title])).toEqual([['x', 'X block'], ['risks', 'Risks']]);
  });
});

describe('status and title', () => {
  it('a ready session transcribed 60 s ago without a note is still busy; after 120 s it is not', () => {
    const s = { status: 'ready', note_status: null, transcribed_at: '2026-01-01T00:00:00Z' };
    const t0 = Date.parse('2026-01-01T00:00:00Z');
    expect(justTranscribed(s, t0 + 60_000)).toBe(true);
    expect(justTranscribed(s, t0 + 121_000)).toBe(false);
    expect(justTranscribed({ ...s, note_status: 'ready' }, t0 + 60_000)).toBe(false);
  });

  it('a derived title skips headings and short texts and cuts at a word', () => {
    const sections = [
      { key: 'keyThemes', title: '', points: [{ text: '# Heading' }, { text: 'short' }] },
      { key: 'context', title: '', points: [{ text: '- **Work** stress keeps her awake every single night of the week since the new job began in the spring. More.' }] },
    ] as never;
    expect(derivedTitle(sections, [])).toBe('Work stress keeps her awake every single night of the week since the new job…');
    expect(derivedTitle([] as never, ['tiny', 'A turn that is long enough (source: seg-1)'])).toBe('A turn that is long enough');
    expect(derivedTitle([] as never, ['tiny'])).toBeNull();
  });

  it('estimates the rebuild time from the audio length', () => {
    expect(rebuildEstimate(0)).toEqual({ low: 20, high: 25 });
    expect(rebuildEstimate(3600)).toEqual({ low: 40, high: 60 });
    expect(rebuildEstimate(60 * 600)).toEqual({ low: 180, high: 240 });
  });
});
