import { describe, expect, it } from 'vitest';
import { normaliseSettings } from '@/features/website/lib/document';
import { addBlock, moveBlock, moveItem, removeBlock, scheduleSummary, toggleBlock } from '@/features/website/lib/editing';
import { screenshotProblem, SCREENSHOT_MAX_BYTES } from '@/features/website/lib/screenshot';

const ctx = { defaultFaq: [{ q: 'How long?', a: 'A session lasts {duration}.', on: false }], currencySymbol: '€' };
const doc = (raw: unknown) => normaliseSettings(raw);

describe('block changes', () => {
  it('adds in page order, shows the block, fills FAQ and currency only when empty', () => {
    let d = doc({ added: ['faq', 'about'], on: { prices: false } });
    d = addBlock(d, 'prices', ctx);
    expect(d.added).toEqual(['prices', 'faq', 'about']);
    expect(d.on.prices).toBe(true);
    expect(d.v.currency).toBe('€');
    d = addBlock(doc({ added: [] }), 'faq', ctx);
    expect(d.v.faq).toEqual([{ q: 'How long?', a: 'A session lasts {duration}.', on: true }]);
    const kept = addBlock(doc({ added: [], v: { currency: '$', faq: [{ q: 'Mine?', a: 'Yes' }] } }), 'faq', ctx);
    expect(kept.v.faq.map((f) => f.q)).toEqual(['Mine?']);
    expect(addBlock(kept, 'prices', ctx).v.currency).toBe('$');
  });

  it('an added block is not added twice', () => {
    const d = addBlock(doc({ added: ['about'] }), 'about', ctx);
    expect(d.added).toEqual(['about']);
  });

  it('removing keeps the content so adding again restores it, and clears the switch', () => {
    const d = doc({ added: ['about', 'faq'], on: { about: false }, v: { about: 'Hello' } });
    const removed = removeBlock(d, 'about');
    expect(removed.added).toEqual(['faq']);
    expect(removed.on.about).toBeUndefined();
    expect(removed.v.about).toBe('Hello');
    expect(addBlock(removed, 'about', ctx).added).toEqual(['about', 'faq']);
  });

  it('toggles and moves; moves out of range change nothing', () => {
    const d = doc({ added: ['about', 'req', 'faq'] });
    expect(toggleBlock(d, 'req', false).on).toEqual({ req: false });
    expect(moveBlock(d, 0, 2).added).toEqual(['req', 'faq', 'about']);
    expect(moveBlock(d, 2, 0).added).toEqual(['faq', 'about', 'req']);
    for (const [from, to] of [
      [0, 3],
      [-1, 0],
      [1, 1],
    ])
      expect(moveBlock(d, from, to)).toBe(d);
    expect(moveItem(['a', 'b', 'c'], 2, 1)).toEqual(['a', 'c', 'b']);
    expect(moveItem(['a', 'b'], 0, 5)).toEqual(['a', 'b']);
  });
});

describe('schedule summary', () => {
  it.each([
    [null, { sessionMin: 60, cancelHours: 24, rescheduleHours: 24, onlineBooking: false, replyHours: null }],
    [
      { sessionDurationMin: 50, cancellationNoticeHours: 48, rescheduleNoticeHours: 0, acceptingRequests: true, responseHours: 12 },
      { sessionMin: 50, cancelHours: 48, rescheduleHours: 0, onlineBooking: true, replyHours: 12 },
    ],
    [
      { sessionDurationMin: 0, cancellationNoticeHours: -5, rescheduleNoticeHours: 'x', acceptingRequests: 'yes', responseHours: 0 },
      { sessionMin: 60, cancelHours: 24, rescheduleHours: 24, onlineBooking: false, replyHours: null },
    ],
  ])('%j', (raw, want) => {
    expect(scheduleSummary(raw)).toEqual(want);
  });
});

describe('screenshot files', () => {
  it.each([
    [{ type: 'image/png', name: 'a.png', size: 1000 }, null],
    [{ type: 'image/jpeg', name: 'a.jpg', size: SCREENSHOT_MAX_BYTES }, null],
    [{ type: 'image/webp', name: 'a.webp', size: SCREENSHOT_MAX_BYTES + 1 }, 'too_large'],
    [{ type: 'image/heic', name: 'IMG_1.HEIC', size: 1000 }, 'heic'],
    [{ type: 'image/heif', name: 'x', size: 1000 }, 'heic'],
    // Some systems hand HEIC files over without a type.
    [{ type: '', name: 'IMG_2.heic', size: 1000 }, 'heic'],
    [{ type: '', name: 'notes.txt', size: 10 }, 'wrong_type'],
    [{ type: 'image/gif', name: 'a.gif', size: 10 }, 'wrong_type'],
    [{ type: 'image/svg+xml', name: 'a.svg', size: 10 }, 'wrong_type'],
  ])('%j → %s', (file, want) => {
    expect(screenshotProblem(file)).toBe(want);
  });
});
