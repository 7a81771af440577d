import { describe, expect, it } from 'vitest';
import { overlayWindowSize, parseDetection, questionOf, savedPosition } from '@/features/overlay/lib/detection';

describe('meeting overlay window', () => {
  it.each([
    [{ width: 0, height: 0 }, { width: 232, height: 24 }],
    [{ width: 150.2, height: 40 }, { width: 232, height: 64 }],
    [{ width: 208, height: 56 }, { width: 232, height: 80 }],
    [{ width: 208.4, height: 56.1 }, { width: 233, height: 81 }],
    [{ width: 288, height: 320 }, { width: 312, height: 344 }],
  ])('content %j gives the window %j', (content, size) => expect(overlayWindowSize(content)).toEqual(size));

  it.each([
    [{ x: 1300, y: 20 }, 232, 1, { x: 1300, y: 20 }],
    [{ x: 1300, y: 20 }, 312, 1, { x: 1380, y: 20 }],
    [{ x: 2600, y: 40 }, 624, 2, { x: 1380, y: 20 }],
  ])('outer %j, inner width %s at scale %s saves %j', (outer, width, scale, pos) => expect(savedPosition(outer, width, scale)).toEqual(pos));
});

describe('meeting detection', () => {
  it.each([
    [{ source: 'Zoom', sourceKey: 'zoom', ended: true, askMute: true }, 'ended'],
    [{ source: 'Zoom', sourceKey: 'zoom', askMute: true }, 'mute'],
    [{ source: '', askMute: true }, null],
    [{ source: 'Zoom' }, null],
  ])('%j asks %s', (raw, q) => expect(questionOf(parseDetection(raw))).toBe(q));

  it('names an unknown application "generic" and reads odd values as false', () => {
    expect(parseDetection({ ended: 'yes', canMute: 1 })).toEqual({ source: '', sourceKey: 'generic', ended: false, canMute: false, askMute: false });
    expect(parseDetection(null)).toBeNull();
  });
});
