import { describe, expect, it } from 'vitest';
import { FONTS, SHAPES, fontStylesheetUrl } from '@/features/website/lib/fonts';
import {
  LEGACY_PALETTES,
  allPaletteIds,
  paletteRow,
  parsePalette,
  resolvePalette,
  swatchColor,
} from '@/features/website/lib/palettes';

const HEX = /^#[0-9a-f]{6}$/;

describe('palette ids', () => {
  it.each([
    ['paper-neutral-1', { fromPhoto: false, character: 'paper', hue: 'neutral', count: 1 }],
    ['photo-night-rose-3', { fromPhoto: true, character: 'night', hue: 'rose', count: 3 }],
    ['paper-neutral-4', null],
    ['paper-pink-1', null],
    ['loud-red-1', null],
    ['photo-photo-paper-red-1', null],
    ['paper-red-1 ', null],
  ])('parses %s', (id, want) => {
    expect(parsePalette(id)).toEqual(want);
  });

  it('has 234 distinct rows, each complete', () => {
    const ids = allPaletteIds();
    expect(new Set(ids).size).toBe(234);
    for (const id of ids) {
      const row = paletteRow(id);
      const p = parsePalette(id);
      expect(row, id).not.toBeNull();
      if (!row || !p) continue;
      for (const c of [row.background, row.heading, row.body, row.accent, row.accent2]) expect(c, id).toMatch(HEX);
      expect(row.accent3 === '', id).toBe(p.count < 3);
      expect(row.border !== undefined, id).toBe(p.character === 'pastel');
      if (p.count === 1) expect(row.accent2, id).toBe(row.accent);
    }
  });

  it('keeps the given rows exactly', () => {
    expect(paletteRow('paper-neutral-1')).toEqual({
      background: '#faf8f5', heading: '#1a1615', body: '#5c5658', accent: '#1a1615', accent2: '#1a1615', accent3: '',
    });
    expect(paletteRow('photo-paper-red-3')).toEqual({
      background: '#fef3f2', heading: '#553330', body: '#695958', accent: '#83423e', accent2: '#095143', accent3: '#efd4d2',
    });
    expect(paletteRow('night-rose-3')).toEqual({
      background: '#1c1014', heading: '#fccbdd', body: '#c9b9be', accent: '#fb9dc2', accent2: '#b69cca', accent3: '#d7b2bf',
    });
  });

  it('gives dark characters dark backgrounds and light ones light backgrounds', () => {
    const lum = (hex: string) => parseInt(hex.slice(1, 3), 16) + parseInt(hex.slice(3, 5), 16) + parseInt(hex.slice(5, 7), 16);
    for (const id of allPaletteIds()) {
      const p = parsePalette(id);
      const row = paletteRow(id);
      if (!p || !row) continue;
      const dark = p.character === 'deep' || p.character === 'night';
      expect(lum(row.background) < 3 * 128, id).toBe(dark);
      // Headings stand out from the background.
      expect(Math.abs(lum(row.heading) - lum(row.background)), id).toBeGreaterThan(250);
    }
  });

  it('shows the background on color and deep swatches, the accent elsewhere', () => {
    expect(swatchColor('color-red-2')).toBe(paletteRow('color-red-2')?.background);
    expect(swatchColor('deep-teal-1')).toBe(paletteRow('deep-teal-1')?.background);
    expect(swatchColor('paper-red-3')).toBe('#83423e');
    expect(swatchColor('nonsense')).toBe('');
  });
});

describe('older palette names', () => {
  it('maps all 48 names to valid ids', () => {
    expect(Object.keys(LEGACY_PALETTES)).toHaveLength(48);
    for (const [name, id] of Object.entries(LEGACY_PALETTES)) {
      expect(parsePalette(id), name).not.toBeNull();
      expect(resolvePalette(name, 'light')).toBe(id);
    }
  });

  it.each([
    ['sky-peach', 'light', 'paper-clay-2'],
    ['b-amber', 'light', 'graphic-clay-2'],
    ['t-mint', 'light', 'color-mint-2'],
    ['p-aqua', 'light', 'pastel-teal-2'],
    ['japan', 'light', 'paper-red-3'],
    ['classic', 'dark', 'night-neutral-1'],
    ['morocco', 'dark', 'night-sky-1'],
    ['toString', 'light', 'paper-neutral-1'],
    ['', 'dark', 'paper-neutral-1'],
    ['graphic-blue-2', 'dark', 'graphic-blue-2'],
  ] as const)('%s (%s) resolves to %s', (name, mode, want) => {
    expect(resolvePalette(name, mode)).toBe(want);
  });
});

describe('fonts and shapes', () => {
  it('lists seven fonts and three shapes with their values', () => {
    expect(FONTS.map((f) => [f.id, f.family, f.weight, f.scale])).toEqual([
      ['modern', null, 700, 1],
      ['book', 'Lora', 600, 1.02],
      ['elegant', 'Cormorant Garamond', 600, 1.22],
      ['editorial', 'Playfair Display', 700, 1.04],
      ['soft', 'Nunito', 800, 1.02],
      ['geo', 'Montserrat', 700, 0.94],
      ['hand', 'Caveat', 700, 1.35],
    ]);
    expect(SHAPES).toEqual({ round: 6, soft: 3, sharp: 0 });
  });

  it('loads every web family in one stylesheet limited to the sample letters', () => {
    const url = new URL(fontStylesheetUrl('http://127.0.0.1:9'));
    expect(url.origin).toBe('http://127.0.0.1:9');
    expect(url.searchParams.getAll('family')).toEqual([
      'Lora:wght@600', 'Cormorant Garamond:wght@600', 'Playfair Display:wght@700', 'Nunito:wght@800', 'Montserrat:wght@700', 'Caveat:wght@700',
    ]);
    expect(url.searchParams.get('text')).toBe('Аа');
  });
});
