// Choices of the Design tab: colour and style picks, random picks that always differ, undo lists.
import type { SiteTheme } from './document';
import { DEFAULT_FONT, DEFAULT_SHAPE, FONTS, SHAPES } from './fonts';
import { CHARACTERS, COUNTS, DEFAULT_PALETTE_ID, HUES, type Hue, type Palette, isDark, paletteId, parsePalette } from './palettes';

export const UNDO_LIMIT = 10;

/** `random()` in [0, 1), passed in so picks can be repeated in tests. */
export type Random = () => number;

export const pickOf = (theme: SiteTheme): Palette => parsePalette(theme.palette) ?? (parsePalette(DEFAULT_PALETTE_ID) as Palette);

/** The theme with another palette; light or dark follows the palette's character. */
export function withPalette(theme: SiteTheme, p: Palette): SiteTheme {
  return { ...theme, palette: paletteId(p), mode: isDark(p.character) ? 'dark' : 'light' };
}

const ALL_PICKS: Palette[] = CHARACTERS.flatMap((character) =>
  HUES.flatMap((hue) => COUNTS.map((count) => ({ character, hue, count, fromPhoto: false }))),
);

/** A random palette other than the current one. */
export function randomPalette(current: Palette, random: Random): Palette {
  const others = ALL_PICKS.filter((p) => !(p.character === current.character && p.hue === current.hue && p.count === current.count));
  return others[Math.min(others.length - 1, Math.floor(random() * others.length))];
}

export interface StylePick {
  font: string;
  shape: string;
}
export const styleOf = (theme: SiteTheme): StylePick => theme.style ?? { font: DEFAULT_FONT, shape: DEFAULT_SHAPE };

/** A random font and shape combination other than the current one. */
export function randomStyle(current: StylePick, random: Random): StylePick {
  const all = FONTS.flatMap((f) => Object.keys(SHAPES).map((shape) => ({ font: f.id, shape })));
  const others = all.filter((s) => s.font !== current.font || s.shape !== current.shape);
  return others[Math.min(others.length - 1, Math.floor(random() * others.length))];
}

/** The list with `previous` on top, at most 10 entries. */
export const pushUndo = <T>(list: readonly T[], previous: T): T[] => [previous, ...list].slice(0, UNDO_LIMIT);

/** Whether the "From photo" swatch is offered. */
export const offersPhotoSwatch = (hasPhoto: boolean, current: Palette) => hasPhoto || current.fromPhoto;

/** A photo-based palette whose hue differs from the photo's, moved to the photo's hue; null when nothing changes. */
export function followPhoto(theme: SiteTheme, hue: Hue): SiteTheme | null {
  const p = parsePalette(theme.palette);
  if (!p || !p.fromPhoto || p.hue === hue) return null;
  return withPalette(theme, { ...p, hue });
}
