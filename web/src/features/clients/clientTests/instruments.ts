// Questionnaires: the built-in four, their scoring bounds, levels and what counts as a notable change.

export const KNOWN_LOCALES = ['en', 'ru', 'es', 'pt', 'fr', 'de', 'uk'] as const;
export type TestLocale = (typeof KNOWN_LOCALES)[number];
export type TestKind = 'mean' | 'subscales' | 'caseness';

export interface RemoteTexts {
  art: string;
  title: Partial<Record<string, string>>;
  scale: Partial<Record<string, string>>;
  /** Level labels by level count ("2", "5") and locale. */
  levels?: Partial<Record<string, Partial<Record<string, string[]>>>>;
}

export interface TestEntry {
  id: string;
  kind?: TestKind;
  min?: number;
  questions: number;
  minutes: number;
  max: number;
  bandTo: number[];
  bandToByLocale?: Partial<Record<string, number[]>>;
  safety: number | null;
  safetyItems?: number[];
  reverse: number[];
  threshold: number | null;
  thresholdByLocale?: Partial<Record<string, number | null>>;
  methods: string[];
  topic?: string;
  locales: string[];
  remote?: RemoteTexts;
}

export const BUILT_IN_TESTS: readonly TestEntry[] = [
  { id: 'phq9', questions: 9, minutes: 3, max: 27, bandTo: [4, 9, 14, 19, 27], safety: 8, reverse: [], threshold: 10, methods: ['cbt'], topic: 'mood', locales: ['en', 'ru', 'es', 'pt', 'fr', 'de', 'uk'] },
  {
    id: 'rses',
    questions: 10,
    minutes: 2,
    max: 30,
    bandTo: [14, 25, 30],
    bandToByLocale: { uk: [17, 22, 30], ru: [30] },
    safety: null,
    reverse: [1, 4, 5, 7, 8],
    threshold: null,
    methods: ['cbt', 'schema_therapy'],
    topic: 'self',
    locales: ['en', 'ru', 'uk'],
  },
  { id: 'gad7', questions: 7, minutes: 2, max: 21, bandTo: [4, 9, 14, 21], safety: null, reverse: [], threshold: 10, methods: ['cbt'], topic: 'anx', locales: ['en', 'ru', 'es', 'pt', 'fr', 'de', 'uk'] },
  { id: 'asrs', questions: 6, minutes: 2, max: 6, bandTo: [3, 6], safety: null, reverse: [], threshold: 4, methods: ['cbt'], topic: 'focus', locales: ['en', 'ru', 'es', 'pt', 'fr', 'de'] },
];

/** Smallest score difference between two passes that is called a notable change. */
export const NOTABLE_CHANGE: Readonly<Record<string, number>> = { phq9: 5, gad7: 4 };

export function bandsFor(test: TestEntry, locale: string): number[] {
  return test.bandToByLocale?.[locale] ?? test.bandTo;
}

export function thresholdFor(test: TestEntry, locale: string): number | null {
  const byLocale = test.thresholdByLocale?.[locale];
  return byLocale === undefined ? test.threshold : byLocale;
}

/** The 0-based level of a result: the row's band when given (capped), else the first bound ≥ the score. */
export function levelIndex(bounds: readonly number[], score: number, band: number | null = null): number {
  const last = Math.max(0, bounds.length - 1);
  if (band !== null && band >= 0) return Math.min(band, last);
  const i = bounds.findIndex((b) => b >= score);
  return i < 0 ? last : i;
}

/** Whether a level name is shown: not for subscales, and only when the locale has more than one bound. */
export function showsLevel(test: TestEntry, locale: string): boolean {
  if (test.kind === 'subscales') return false;
  if (test.kind === 'caseness') return true;
  return bandsFor(test, locale).length > 1;
}

/** Points of one answer (0-based option index) with reversed items scored from the other end. */
export function itemPoints(test: TestEntry, item: number, option: number, optionsCount: number): number {
  return test.reverse.includes(item) ? optionsCount - 1 - option : option;
}

export function scoreDifference(current: number, previous: number): number {
  return Math.round((current - previous) * 10) / 10;
}

export function isNotableChange(testId: string, current: number, previous: number): boolean {
  const limit = NOTABLE_CHANGE[testId];
  return limit !== undefined && Math.abs(current - previous) >= limit;
}
