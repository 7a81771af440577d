import type { DateKey } from './dates';

export type RuleKind = 'weekly' | 'biweekly' | 'monthly' | 'yearly' | 'custom';
export type RuleUnit = 'day' | 'week' | 'month' | 'year';
export type RuleEnd = 'never' | 'after' | 'on';

export interface RepeatRule {
  kind: RuleKind;
  every: number;
  unit: RuleUnit;
  weekdays: number[];
  end: RuleEnd;
  count?: number | null;
  untilDateKey: DateKey | null;
}

export type AppointmentStatus = 'confirmed' | 'pending' | 'declined';
export type AppointmentMode = 'online' | 'offline';
export type AppointmentKind = 'appointment' | 'block';

export interface Series {
  id: string;
  kind: AppointmentKind;
  clientId: string | null;
  clientName: string;
  dateKey: DateKey;
  startMin: number;
  durationMin: number;
  status: AppointmentStatus;
  mode: AppointmentMode;
  location: string | null;
  videoLink: string | null;
  price: number | null;
  recurrence: RepeatRule | null;
  timeZone: string;
  sessionId: string | null;
  createdAtMs: number;
}

/** Fields a split or an override may change. */
export interface Patch {
  startMin?: number | null;
  durationMin?: number | null;
  clientName?: string | null;
  status?: AppointmentStatus | null;
  mode?: AppointmentMode | null;
  clientId?: string | null;
  location?: string | null;
  videoLink?: string | null;
  price?: number | null;
}

export interface Split {
  id: string;
  fromDateKey: DateKey;
  deleted?: true;
  patch?: Patch;
}

export interface ScheduleData {
  appointments: Series[];
  seriesSplits: Record<string, Split[]>;
  instanceOverrides: Record<string, Patch>;
  instanceHidden: string[];
  hiddenSeriesIds: string[];
}

export interface BlockSpan {
  startDateKey: DateKey;
  startMin: number;
  durationMin: number;
  continuesBefore: boolean;
  continuesAfter: boolean;
}

export interface Occurrence {
  instanceId: string;
  seriesId: string;
  kind: AppointmentKind;
  dateKey: DateKey;
  startMin: number;
  durationMin: number;
  clientId: string | null;
  clientName: string;
  status: AppointmentStatus;
  mode: AppointmentMode;
  location: string | null;
  videoLink: string | null;
  price: number | null;
  recurring: boolean;
  recurrence: RepeatRule | null;
  sessionId: string | null;
  blockSpan?: BlockSpan;
  booking?: {
    requestId: string;
    timeZone: string;
    clientEmail: string;
    clientNote: string;
    platform: string;
    photoUrl: string | null;
  };
}

export const emptyData = (): ScheduleData => ({
  appointments: [],
  seriesSplits: {},
  instanceOverrides: {},
  instanceHidden: [],
  hiddenSeriesIds: [],
});

export function occurrenceId(seriesId: string, dateKey: DateKey, recurring: boolean): string {
  return recurring ? `${seriesId}@${dateKey}` : seriesId;
}
