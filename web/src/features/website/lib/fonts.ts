// Site fonts and corner shapes offered on the Design tab.

export interface SiteFont {
  id: string;
  /** null: the system font. */
  family: string | null;
  weight: number;
  scale: number;
}

export const FONTS: readonly SiteFont[] = [
  { id: 'modern', family: null, weight: 700, scale: 1 },
  { id: 'book', family: 'Lora', weight: 600, scale: 1.02 },
  { id: 'elegant', family: 'Cormorant Garamond', weight: 600, scale: 1.22 },
  { id: 'editorial', family: 'Playfair Display', weight: 700, scale: 1.04 },
  { id: 'soft', family: 'Nunito', weight: 800, scale: 1.02 },
  { id: 'geo', family: 'Montserrat', weight: 700, scale: 0.94 },
  { id: 'hand', family: 'Caveat', weight: 700, scale: 1.35 },
];
export const DEFAULT_FONT = 'modern';

export const SHAPES: Readonly<Record<string, number>> = { round: 6, soft: 3, sharp: 0 };
export const DEFAULT_SHAPE = 'round';

export const isFontId = (x: unknown): x is string => typeof x === 'string' && FONTS.some((f) => f.id === x);
export const isShapeId = (x: unknown): x is string => typeof x === 'string' && Object.hasOwn(SHAPES, x);

/** The sample letters the picker draws each font with. */
export const FONT_SAMPLE = 'Аа';

/** One stylesheet address for every web family, limited to the sample letters. */
export function fontStylesheetUrl(origin = 'https://fonts.googleapis.com'): string {
  const families = FONTS.filter((f) => f.family !== null).map(
    (f) => `family=${encodeURIComponent(f.family ?? '').replace(/%20/g, '+')}:wght@${f.weight}`,
  );
  return `${origin}/css2?${families.join('&')}&text=${encodeURIComponent(FONT_SAMPLE)}&display=swap`;
}
