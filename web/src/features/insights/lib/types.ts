// Shapes of the per-session statistics and of what the insights view derives from them.

export const DIALOGUE_CODES = ['o', 'c', 'r', 'e', 'a', 's', 'x'] as const;
export type DialogueCode = (typeof DIALOGUE_CODES)[number];
/** The codes shown as rows; summaries ("s") are shown as reflections. */
export const SHOWN_CODES = ['o', 'c', 'r', 'e', 'a', 'x'] as const;
export type ShownCode = (typeof SHOWN_CODES)[number];

export const THEMES = ['anxiety', 'shame', 'anger', 'sadness', 'closeness', 'other'] as const;
export type Theme = (typeof THEMES)[number];
export const MOVES = ['feeling', 'body', 'thought', 'details', 'plan', 'explain', 'switch'] as const;
export type Move = (typeof MOVES)[number];

export type DialogueExample = { time: string; text: string; context?: string };
export type Moment = { theme: Theme; move: Move; time: string; client?: string; you?: string };

export type SessionStats = {
  v?: number;
  sh?: number;
  dc?: Partial<Record<DialogueCode, number>>;
  dx?: Partial<Record<DialogueCode, DialogueExample[]>>;
  mv?: Array<[Theme, Move]>;
  mc?: Moment[];
  ph?: unknown;
  rs?: unknown;
  cn?: unknown;
};

export type SessionStat = {
  id: string;
  clientId: string | null;
  /** "YYYY-MM-DD" */
  date: string;
  createdAt: string;
  status: string;
  skipReason: string | null;
  durationSeconds: number;
  stats: SessionStats | null;
};

export type PeriodId = '1m' | '3m' | '6m';
export const PERIODS: readonly PeriodId[] = ['1m', '3m', '6m'];
export const PERIOD_DAYS: Record<PeriodId, number> = { '1m': 30, '3m': 91, '6m': 182 };

/** Hidden examples: session id → example keys ("dx:<code>:<time>", "mc:<theme>:<move>:<time>"). */
export type Rejected = ReadonlyMap<string, ReadonlySet<string>>;
