// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { eyeStroke, moodFor, MOODS, pointerOffset, bodyGlyph, hoverGlyph, type MoodInputs } from '@/features/assistant/dock/character';
import { buttonLabel, clampHeight, placeholder, readHeight, readPanel, squeezes, type PlaceholderInputs } from '@/features/assistant/dock/panel';

const calm: MoodInputs = { online: true, answering: false, draft: '', flash: null, open: false, inputFocused: false, noticeWaits: false, hover: false, dictation: 'idle', toast: null };

describe('the character', () => {
  it.each([
    ['nothing going on', {}, 'calm'],
    ['offline beats an answer in progress', { online: false, answering: true }, 'worried'],
    ['an answer in progress beats a draft', { answering: true, draft: 'x' }, 'focus'],
    ['typing beats a flash', { draft: 'x', flash: 'joy' }, 'calm'],
    ['a flash beats an open dialog', { flash: 'joy', open: true }, 'joy'],
    ['open dialog', { open: true, noticeWaits: true }, 'attention'],
    ['focused empty input', { inputFocused: true, hover: true }, 'attention'],
    ['a waiting notice beats hover', { noticeWaits: true, hover: true }, 'notice'],
    ['hover', { hover: true, toast: 'joy' }, 'interest'],
    ['a toast lends its mood when nothing else goes on', { toast: 'embarrassed' }, 'embarrassed'],
    ['listening overrides offline', { dictation: 'listening', online: false }, 'attention'],
    ['transcribing overrides everything', { dictation: 'transcribing', open: true }, 'focus'],
    ['silence with the dialog closed', { dictation: 'silence_error' }, 'embarrassed'],
    ['silence with the dialog open falls through', { dictation: 'silence_error', open: true }, 'attention'],
    ['a failed dictated answer with the dialog closed', { dictation: 'answer_failed' }, 'worried'],
  ] as const)('%s', (_name, patch, mood) => {
    expect(moodFor({ ...calm, ...patch })).toBe(mood);
  });

  it('lays an eye along its longer side, as thick as the shorter one', () => {
    // calm: 6 wide, 11.5 high, upright → a vertical stroke of width 6 and length 5.5 between caps.
    const s = eyeStroke(MOODS.calm[0]);
    expect(s.width).toBe(6);
    expect([s.x1, s.x2]).toEqual([21, 21]);
    expect(s.y2 - s.y1).toBeCloseTo(5.5);
    // focus: 7 wide, 5.2 high → horizontal, 1.8 long.
    const f = eyeStroke(MOODS.focus[0]);
    expect(f.width).toBe(5.2);
    expect(f.y1).toBeCloseTo(f.y2);
    expect(f.x2 - f.x1).toBeCloseTo(1.8);
  });

  it('follows the pointer by at most 2.2 units, reached at 220 px', () => {
    expect(pointerOffset(110, 0)).toEqual({ x: 1.1, y: 0 });
    expect(pointerOffset(0, 220).y).toBeCloseTo(2.2);
    expect(pointerOffset(0, -900).y).toBeCloseTo(-2.2);
    expect(pointerOffset(0, 0)).toEqual({ x: 0, y: 0 });
  });

  it('shows stop while answering, send with a draft, chevrons on hover', () => {
    expect([bodyGlyph(true, ''), bodyGlyph(false, 'q'), bodyGlyph(false, '  ')]).toEqual(['stop', 'send', null]);
    expect([hoverGlyph(true, true, true), hoverGlyph(true, false, true), hoverGlyph(false, true, true), hoverGlyph(true, false, false)]).toEqual(['chevDown', 'chevUp', null, null]);
  });
});

describe('the panel layout', () => {
  it.each([
    // Open at first only where the panel fits beside a 280 px sidebar and a 640 px page.
    ['nothing stored, wide but no room beside the page', null, 1200, { mode: 'pinned', open: false }],
    ['nothing stored, room for sidebar, page and panel', null, 1308, { mode: 'pinned', open: true }],
    ['nothing stored, a pixel short of that', null, 1307, { mode: 'pinned', open: false }],
    ['stored open and pinned in a window without room', '{"mode":"pinned","open":true}', 1200, { mode: 'pinned', open: true }],
    ['nothing stored, narrow', null, 1199, { mode: 'float', open: false }],
    ['stored float on a wide window', '{"mode":"float","open":false}', 1600, { mode: 'float', open: false }],
    ['stored without an open flag', '{"mode":"pinned"}', 800, { mode: 'pinned', open: false }],
    ['an unknown mode', '{"mode":"side","open":true}', 800, { mode: 'float', open: false }],
    ['broken JSON', '{mode', 1600, { mode: 'pinned', open: true }],
  ] as const)('%s', (_n, stored, width, layout) => {
    expect(readPanel(stored, width)).toEqual(layout);
  });

  it('keeps the height between a quarter and the whole window', () => {
    expect([clampHeight(0.1), clampHeight(0.6), clampHeight(3), clampHeight(Number.NaN)]).toEqual([0.25, 0.6, 1, 0.5]);
    expect([readHeight(null), readHeight(''), readHeight('0.2'), readHeight('0.75'), readHeight('tall')]).toEqual([0.5, 0.5, 0.25, 0.75, 0.5]);
  });

  // The page measured before and after the squeeze: the answer must not flip once applied.
  it.each([
    ['a 920 px page (1200 px window, 280 px sidebar) is covered', 920, false, false],
    ['the same page already squeezed to 532 px gives the panel back', 532, true, false],
    ['a 1320 px page (1600 px window) is squeezed', 1320, false, true],
    ['and stays squeezed at its 932 px', 932, true, true],
    ['1028 px keeps exactly 640 px beside the 388 px panel', 1028, false, true],
    ['1027 px would leave 639 px', 1027, false, false],
    ['640 px while squeezed is still enough', 640, true, true],
    ['639 px while squeezed is not', 639, true, false],
  ])('%s', (_name, width, squeezedNow, expected) => {
    expect(squeezes(width, squeezedNow)).toBe(expected);
  });
});

describe('the dock texts', () => {
  const t = {
    whatsNew: (v: string) => `new ${v}`,
    unavailable: 'unavailable',
    presetTopic: 'topic',
    fragment: 'fragment',
    followUp: 'follow',
    practice: 'practice',
    session: 'session',
    client: (n: string) => `client ${n}`,
    none: 'none',
  };
  const base: PlaceholderInputs = { whatsNewVersion: null, blocked: false, presetWaiting: false, fragment: false, openWithMessages: false, scope: null };
  it.each([
    ['what is new first', { whatsNewVersion: '2.1', blocked: true }, 'new 2.1'],
    ['blocked', { blocked: true, presetWaiting: true }, 'unavailable'],
    ['preset waiting', { presetWaiting: true, fragment: true }, 'topic'],
    ['fragment', { fragment: true, openWithMessages: true }, 'fragment'],
    ['open with messages', { openWithMessages: true, scope: { kind: 'practice' } }, 'follow'],
    ['practice', { scope: { kind: 'practice' } }, 'practice'],
    ['session', { scope: { kind: 'session', sessionId: 's', clientId: 'c', clientName: 'Anna Maria', sessionDate: null } }, 'session'],
    ['client by first name', { scope: { kind: 'client', clientId: 'c', clientName: ' Anna Maria Petrova' } }, 'client Anna'],
    ['no scope', {}, 'none'],
  ] as const)('placeholder: %s', (_n, patch, text) => {
    expect(placeholder({ ...base, ...patch }, t)).toBe(text);
  });

  it.each([
    [{ busy: true, draft: 'q', open: true, unread: true }, 'stop'],
    [{ busy: false, draft: 'q', open: true, unread: true }, 'send'],
    [{ busy: false, draft: ' ', open: true, unread: true }, 'collapse'],
    [{ busy: false, draft: '', open: false, unread: true }, 'unread'],
    [{ busy: false, draft: '', open: false, unread: false }, 'open'],
  ])('button label %#', (state, label) => {
    expect(buttonLabel(state, { stop: 'stop', send: 'send', collapse: 'collapse', unread: 'unread', open: 'open' })).toBe(label);
  });
});
