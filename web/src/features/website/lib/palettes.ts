// Site palettes: ids "<character>-<hue>-<count>" (optionally "photo-"), their colour rows and older names.
import { oklchToHex } from './color';

export const CHARACTERS = ['paper', 'pastel', 'graphic', 'color', 'deep', 'night'] as const;
export type Character = (typeof CHARACTERS)[number];

export const HUE_ANGLES = {
  neutral: 60,
  red: 25,
  clay: 45,
  amber: 75,
  olive: 110,
  green: 145,
  mint: 170,
  teal: 200,
  sky: 235,
  blue: 262,
  violet: 295,
  plum: 325,
  rose: 355,
} as const;
export type Hue = keyof typeof HUE_ANGLES;
export const HUES = Object.keys(HUE_ANGLES) as Hue[];
export type AccentCount = 1 | 2 | 3;
export const COUNTS: readonly AccentCount[] = [1, 2, 3];

export interface Palette {
  character: Character;
  hue: Hue;
  count: AccentCount;
  fromPhoto: boolean;
}

export interface PaletteRow {
  background: string;
  heading: string;
  body: string;
  accent: string;
  accent2: string;
  /** Empty for one and two accents. */
  accent3: string;
  /** Pastel only: the primary button's border. */
  border?: string;
}

export const DEFAULT_PALETTE_ID = 'paper-neutral-1';

const ID = /^(photo-)?(paper|pastel|graphic|color|deep|night)-([a-z]+)-([123])$/;

export function parsePalette(id: string): Palette | null {
  const m = ID.exec(id);
  if (!m || !(m[3] in HUE_ANGLES)) return null;
  return { fromPhoto: m[1] !== undefined, character: m[2] as Character, hue: m[3] as Hue, count: Number(m[4]) as AccentCount };
}

export function paletteId(p: Palette): string {
  return `${p.fromPhoto ? 'photo-' : ''}${p.character}-${p.hue}-${p.count}`;
}

export const isDark = (c: Character) => c === 'deep' || c === 'night';

// Names used before palettes had ids.
export const LEGACY_PALETTES: Readonly<Record<string, string>> = {
  classic: 'paper-neutral-1',
  sand: 'paper-amber-1',
  terracotta: 'paper-clay-1',
  rose: 'paper-red-1',
  lavender: 'paper-violet-1',
  sky: 'paper-blue-1',
  sage: 'paper-green-1',
  forest: 'paper-mint-1',
  'sea-sand': 'paper-sky-2',
  'sage-clay': 'paper-clay-2',
  'lav-honey': 'paper-violet-2',
  'sky-peach': 'paper-clay-2',
  'plum-rose': 'paper-rose-2',
  'forest-ochre': 'paper-mint-2',
  'mint-coral': 'paper-red-2',
  'indigo-saffron': 'paper-blue-2',
  provence: 'paper-olive-3',
  nordic: 'paper-red-3',
  morocco: 'paper-sky-3',
  japan: 'paper-red-3',
  tropics: 'paper-mint-3',
  autumn: 'paper-olive-3',
  berries: 'paper-rose-3',
  breeze: 'paper-sky-3',
  'p-peach': 'pastel-clay-2',
  'p-lilac': 'pastel-violet-2',
  'p-mint': 'pastel-mint-2',
  'p-sky': 'pastel-blue-2',
  'p-butter': 'pastel-amber-2',
  'p-blush': 'pastel-rose-2',
  'p-sage': 'pastel-olive-2',
  'p-aqua': 'pastel-teal-2',
  'b-coral': 'graphic-clay-2',
  'b-cobalt': 'graphic-blue-2',
  'b-emerald': 'graphic-green-2',
  'b-berry': 'graphic-rose-2',
  'b-violet': 'graphic-violet-2',
  'b-teal': 'graphic-teal-2',
  'b-red': 'graphic-red-2',
  'b-amber': 'graphic-clay-2',
  't-clay': 'color-clay-2',
  't-sea': 'color-sky-2',
  't-moss': 'color-olive-2',
  't-lav': 'color-violet-2',
  't-sand': 'color-amber-2',
  't-rose': 'color-rose-2',
  't-sky': 'color-blue-2',
  't-mint': 'color-mint-2',
};

/** The id a stored palette value stands for: ids stay, older names map (night-<hue>-1 when dark), the rest is the default. */
export function resolvePalette(value: string, mode: 'light' | 'dark'): string {
  if (parsePalette(value)) return value;
  const mapped = Object.hasOwn(LEGACY_PALETTES, value) ? parsePalette(LEGACY_PALETTES[value]) : null;
  if (!mapped) return DEFAULT_PALETTE_ID;
  return mode === 'dark' ? paletteId({ ...mapped, character: 'night', count: 1 }) : paletteId(mapped);
}

// Rows given by design; every other row follows its character's recipe below.
const PINNED: Readonly<Record<string, PaletteRow>> = {
  'paper-neutral-1': { background: '#faf8f5', heading: '#1a1615', body: '#5c5658', accent: '#1a1615', accent2: '#1a1615', accent3: '' },
  'paper-red-3': { background: '#fef3f2', heading: '#553330', body: '#695958', accent: '#83423e', accent2: '#095143', accent3: '#efd4d2' },
  'night-rose-3': { background: '#1c1014', heading: '#fccbdd', body: '#c9b9be', accent: '#fb9dc2', accent2: '#b69cca', accent3: '#d7b2bf' },
};

type Tone = [lightness: number, chroma: number];
interface Recipe {
  background: Tone;
  heading: Tone;
  body: Tone;
  accent: Tone;
  accent2: Tone;
  accent3: Tone;
  border?: Tone;
}

// Light papers, soft pastels, high-contrast graphics, coloured backgrounds, deep and night dark themes.
const RECIPES: Record<Character, Recipe> = {
  paper: { background: [0.98, 0.012], heading: [0.25, 0.04], body: [0.47, 0.02], accent: [0.42, 0.1], accent2: [0.42, 0.08], accent3: [0.89, 0.04] },
  pastel: {
    background: [0.96, 0.03],
    heading: [0.32, 0.05],
    body: [0.47, 0.03],
    accent: [0.8, 0.08],
    accent2: [0.82, 0.07],
    accent3: [0.9, 0.04],
    border: [0.6, 0.1],
  },
  graphic: { background: [0.995, 0.004], heading: [0.16, 0.03], body: [0.36, 0.02], accent: [0.55, 0.2], accent2: [0.5, 0.16], accent3: [0.86, 0.09] },
  color: { background: [0.84, 0.08], heading: [0.22, 0.05], body: [0.34, 0.04], accent: [0.32, 0.1], accent2: [0.4, 0.1], accent3: [0.96, 0.03] },
  deep: { background: [0.3, 0.08], heading: [0.95, 0.03], body: [0.86, 0.03], accent: [0.82, 0.11], accent2: [0.78, 0.09], accent3: [0.62, 0.08] },
  night: { background: [0.18, 0.025], heading: [0.89, 0.07], body: [0.8, 0.02], accent: [0.8, 0.12], accent2: [0.74, 0.08], accent3: [0.8, 0.05] },
};

// The second accent sits across the colour wheel; neutral keeps only a trace of colour.
const SECOND_HUE_SHIFT = 150;
const NEUTRAL_CHROMA = 0.2;

/** The colour row of a palette id (a "photo-" prefix does not change it); null for a malformed id. */
export function paletteRow(id: string): PaletteRow | null {
  const p = parsePalette(id);
  if (!p) return null;
  const key = paletteId({ ...p, fromPhoto: false });
  const pinned = PINNED[key];
  if (pinned) return { ...pinned };
  const recipe = RECIPES[p.character];
  const hue = HUE_ANGLES[p.hue];
  const scale = p.hue === 'neutral' ? NEUTRAL_CHROMA : 1;
  const paint = ([l, c]: Tone, h: number = hue) => oklchToHex({ l, c: c * scale, h });
  const accent = paint(recipe.accent);
  const row: PaletteRow = {
    background: paint(recipe.background),
    heading: paint(recipe.heading),
    body: paint(recipe.body),
    accent,
    accent2: p.count === 1 ? accent : paint(recipe.accent2, (hue + SECOND_HUE_SHIFT) % 360),
    accent3: p.count === 3 ? paint(recipe.accent3) : '',
  };
  if (recipe.border) row.border = paint(recipe.border);
  return row;
}

/** Every palette id without the photo prefix: 6 characters × 13 hues × 3 counts. */
export function allPaletteIds(): string[] {
  return CHARACTERS.flatMap((character) =>
    HUES.flatMap((hue) => COUNTS.map((count) => paletteId({ character, hue, count, fromPhoto: false }))),
  );
}

/** What a hue swatch shows: the background for coloured and deep characters, else the primary accent. */
export function swatchColor(id: string): string {
  const p = parsePalette(id);
  const row = paletteRow(id);
  if (!p || !row) return '';
  return p.character === 'color' || p.character === 'deep' ? row.background : row.accent;
}
