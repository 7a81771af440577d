import { describe, expect, it } from 'vitest';
import {
  ANNOUNCE_MIN_AGE_MS,
  CONFETTI_COUNT,
  CONFETTI_MS,
  advance,
  announceDue,
  confettiAlpha,
  framesIn,
  primaryAction,
  siteShowable,
  throwConfetti,
} from '@/features/website/lib/announce';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const hoursAgo = (h: number) => new Date(NOW - h * 3_600_000).toISOString();

describe('announceDue', () => {
  it.each([
    ['signed up 23 hours ago', { seenAt: null, createdAt: hoursAgo(23) }, false],
    ['signed up 25 hours ago', { seenAt: null, createdAt: hoursAgo(25) }, true],
    ['exactly a day old', { seenAt: null, createdAt: new Date(NOW - ANNOUNCE_MIN_AGE_MS).toISOString() }, true],
    ['already seen', { seenAt: hoursAgo(1), createdAt: hoursAgo(100) }, false],
    ['unknown creation time counts as old', { seenAt: null, createdAt: null }, true],
    ['unreadable creation time counts as old', { seenAt: null, createdAt: 'soon' }, true],
  ])('%s', (_name, record, due) => {
    expect(announceDue(record, NOW)).toBe(due);
  });
});

describe('siteShowable and primaryAction', () => {
  it.each([
    ['ada', true, true],
    ['ada', false, false],
    ['  ', true, false],
    [null, true, false],
  ])('username %j with the site on=%s', (username, enabled, showable) => {
    expect(siteShowable(username, enabled)).toBe(showable);
  });

  it.each([
    ['the automatic dialog', null, 'configure'],
    ['a gift for a therapist with a photo', { waiting: false, noteReady: false, photoAdded: false }, 'configure'],
    ['a gift still waiting for its note', { waiting: true, noteReady: false, photoAdded: false }, 'configure'],
    ['a gift whose note is ready', { waiting: true, noteReady: true, photoAdded: false }, 'addPhoto'],
    ['a gift after the photo was added', { waiting: true, noteReady: true, photoAdded: true }, 'photoAdded'],
  ] as const)('%s', (_name, gift, action) => {
    expect(primaryAction(gift)).toBe(action);
  });
});

/** A repeatable source of numbers in [0, 1). */
function seeded(seed: number) {
  let s = seed;
  return () => {
    s = (s * 1_103_515_245 + 12_345) % 2_147_483_648;
    return s / 2_147_483_648;
  };
}

describe('confetti', () => {
  const colors = ['#a', '#b', '#c', '#d', '#e'];
  const pieces = throwConfetti(800, 600, colors, seeded(7));

  it('throws 150 pieces up from around the middle at 30 % of the height, within the ranges', () => {
    expect(pieces).toHaveLength(CONFETTI_COUNT);
    for (const p of pieces) {
      expect(Math.abs(p.x - 400)).toBeLessThanOrEqual(120);
      expect(p.y).toBe(180);
      expect(Math.abs(p.vx)).toBeLessThanOrEqual(7.5);
      expect(p.vy).toBeLessThanOrEqual(-4);
      expect(p.vy).toBeGreaterThanOrEqual(-17);
      expect(p.size).toBeGreaterThanOrEqual(5);
      expect(p.size).toBeLessThanOrEqual(11);
      expect(Math.abs(p.spin)).toBeLessThanOrEqual(0.15);
      expect(colors).toContain(p.color);
    }
    expect(new Set(pieces.map((p) => p.color)).size).toBe(5);
  });

  it('gravity adds 0.32 a frame and the sideways speed is damped by 0.99', () => {
    const p = { x: 0, y: 0, vx: 10, vy: -10, size: 5, angle: 0, spin: 0.1, color: '#a' };
    const one = advance(p, 1);
    expect(one).toMatchObject({ x: 10, y: -10, vx: 9.9 });
    expect(one.vy).toBeCloseTo(-9.68, 10);
    expect(one.angle).toBeCloseTo(0.1, 10);
    const two = advance(p, 2);
    expect(two.x).toBeCloseTo(19.9, 10);
    expect(two.y).toBeCloseTo(-19.68, 10);
    // After long enough every piece falls.
    expect(advance(p, 120).vy).toBeGreaterThan(0);
  });

  it.each([
    [0, 1],
    [CONFETTI_MS * 0.55, 1],
    [CONFETTI_MS * 0.775, 0.5],
    [CONFETTI_MS, 0],
    [CONFETTI_MS + 500, 0],
  ])('opacity at %d ms is %d', (ms, alpha) => {
    expect(confettiAlpha(ms)).toBeCloseTo(alpha, 10);
  });

  it('counts frames of 1/60 s', () => {
    expect(framesIn(0)).toBe(0);
    expect(framesIn(1000)).toBe(60);
    expect(framesIn(CONFETTI_MS)).toBe(144);
  });
});
