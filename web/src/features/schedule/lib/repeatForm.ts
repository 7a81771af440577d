// The appointment editor's form value, and its repeat choice to and from a stored rule.
import { type DateKey, addDays, weekdayIndex } from './dates';
import type { AppointmentKind, AppointmentMode, Occurrence, RepeatRule, RuleEnd, RuleUnit } from './types';

export type RepeatChoice = 'none' | 'weekly' | 'biweekly' | 'monthly' | 'yearly' | 'custom';

export interface AppointmentForm {
  kind: AppointmentKind;
  dateKey: DateKey;
  clientId: string | null;
  clientName: string;
  startMin: number;
  durationMin: number;
  mode: AppointmentMode;
  location: string;
  videoLink: string;
  price: string;
  repeat: RepeatChoice;
  end: RuleEnd;
  count: number;
  untilDateKey: DateKey;
  customEvery: number;
  customUnit: RuleUnit;
  customWeekdays: number[];
  customEnd: RuleEnd;
  customCount: number;
  customUntilDateKey: DateKey;
}

export interface FormClient {
  id: string;
  name: string;
}

export function newForm(dateKey: DateKey, startMin: number, durationMin: number, clients: FormClient[]): AppointmentForm {
  const first = clients[0] ?? null;
  return {
    kind: 'appointment',
    dateKey,
    clientId: first?.id ?? null,
    clientName: first?.name ?? '',
    startMin,
    durationMin,
    mode: 'online',
    location: '',
    videoLink: '',
    price: '',
    repeat: 'none',
    end: 'never',
    count: 8,
    untilDateKey: addDays(dateKey, 28),
    customEvery: 1,
    customUnit: 'week',
    customWeekdays: [],
    customEnd: 'never',
    customCount: 8,
    customUntilDateKey: addDays(dateKey, 28),
  };
}

export function ruleFromForm(f: AppointmentForm): RepeatRule | null {
  if (f.repeat === 'none') return null;
  if (f.repeat === 'custom') {
    return {
      kind: 'custom',
      every: Math.max(1, Math.floor(f.customEvery) || 1),
      unit: f.customUnit,
      weekdays: f.customUnit === 'week' ? [...f.customWeekdays].sort((a, b) => a - b) : [],
      end: f.customEnd,
      count: f.customCount,
      untilDateKey: f.customEnd === 'on' ? f.customUntilDateKey : null,
    };
  }
  return { kind: f.repeat, every: 1, unit: 'week', weekdays: [], end: f.end, count: f.count, untilDateKey: f.end === 'on' ? f.untilDateKey : null };
}

/** The repeat fields of a form from a stored rule. */
export function applyRule(f: AppointmentForm, rule: RepeatRule | null): AppointmentForm {
  if (!rule) return { ...f, repeat: 'none' };
  if (rule.kind === 'custom') {
    return {
      ...f,
      repeat: 'custom',
      customEvery: Math.max(1, rule.every),
      customUnit: rule.unit,
      customWeekdays: rule.unit === 'week' ? [...rule.weekdays] : [],
      customEnd: rule.end,
      customCount: rule.count ?? f.customCount,
      customUntilDateKey: rule.untilDateKey ?? f.customUntilDateKey,
    };
  }
  return { ...f, repeat: rule.kind, end: rule.end, count: rule.count ?? f.count, untilDateKey: rule.untilDateKey ?? f.untilDateKey };
}

export function formFromOccurrence(o: Occurrence, rule: RepeatRule | null): AppointmentForm {
  const base = newForm(o.dateKey, o.startMin, o.durationMin, []);
  return applyRule(
    {
      ...base,
      kind: o.kind,
      clientId: o.clientId,
      clientName: o.clientName,
      mode: o.mode,
      location: o.location ?? '',
      videoLink: o.videoLink ?? '',
      price: o.price === null ? '' : String(o.price),
    },
    rule,
  );
}

/** Opening "Custom…": weekly on the appointment's own weekday unless days were chosen already. */
export function startCustom(f: AppointmentForm): AppointmentForm {
  return { ...f, customWeekdays: f.customWeekdays.length ? f.customWeekdays : [weekdayIndex(f.dateKey)] };
}

export const digitsOnly = (s: string) => s.replace(/\D+/gu, '');
