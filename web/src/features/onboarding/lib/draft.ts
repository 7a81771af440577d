// The wizard's answers kept per user while it runs, and the steps of older flows mapped to this one.
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';

export const FLOW_VERSION = 3;
export const STEP_NAMES = ['profile', 'referral', 'core_principles', 'recording_permissions', 'reminder_permissions'] as const;
export const draftKey = (userId: string) => `vantor:onboarding-draft:${userId}`;
export const STARTED_KEY = 'vantor:onboarding-started';
export const activeKey = (userId: string) => `vantor:onboarding-active:${userId}`;
export const completedKey = (userId: string) => `vantor:onboarding-completed:${userId}`;

export interface DraftValues {
  displayName: string;
  username: string;
  methodologyIds: string[];
  countryCode: string;
  clientsPerWeek: string;
  referralSource: string;
  referralSourceCustom: string;
  currentNoteTaking: string;
  currentNoteTakingCustom: string;
  practiceFormat: string;
  supervisesTherapists: string;
  yearsOfPracticeBucket: string;
}

export const EMPTY_DRAFT: DraftValues = {
  displayName: '', username: '', methodologyIds: [], countryCode: '', clientsPerWeek: '', referralSource: '', referralSourceCustom: '',
  currentNoteTaking: '', currentNoteTakingCustom: '', practiceFormat: '', supervisesTherapists: '', yearsOfPracticeBucket: '',
};

const V2: Record<number, number> = { 0: 0, 1: 2, 2: 3, 3: 4 };
const V1: Record<number, number> = { 0: 0, 1: 0, 2: 0, 3: 2, 4: 2, 5: 3, 6: 4, 7: 4 };

/** A stored step in this flow's numbering, or null when it cannot be mapped. */
export function migrateStep(step: unknown, flowVersion: unknown): number | null {
  if (typeof step !== 'number' || !Number.isInteger(step)) return null;
  if (flowVersion === FLOW_VERSION) return step >= 0 && step < STEP_NAMES.length ? step : null;
  if (flowVersion === 2) return V2[step] ?? null;
  return V1[step] ?? null;
}

/** The step to start at: a stored step other than 0 only counts once a profile exists. */
export function initialStep(stored: number | null, profileExists: boolean, desktop: boolean): number {
  let step = stored !== null && (stored === 0 || profileExists) ? stored : profileExists ? 1 : 0;
  if (!desktop && step > 2) step = 2;
  return step;
}

export function readDraft(userId: string): { values: DraftValues; step: number | null } | null {
  const raw = readLocal(draftKey(userId));
  if (!raw) return null;
  try {
    const v = JSON.parse(raw) as Record<string, unknown>;
    if (!v || typeof v !== 'object') return null;
    const values = { ...EMPTY_DRAFT };
    for (const k of Object.keys(EMPTY_DRAFT) as Array<keyof DraftValues>) {
      const x = v[k];
      if (k === 'methodologyIds') values.methodologyIds = Array.isArray(x) ? x.filter((i): i is string => typeof i === 'string') : [];
      else if (typeof x === 'string') (values[k] as string) = x;
    }
    values.countryCode = values.countryCode.toUpperCase();
    return { values, step: migrateStep(v.step, v.flowVersion) };
  } catch {
    return null;
  }
}

const isEmpty = (v: DraftValues) => Object.values(v).every((x) => (Array.isArray(x) ? x.length === 0 : x === ''));

export function writeDraft(userId: string, values: DraftValues, step: number): void {
  if (isEmpty(values)) removeLocal(draftKey(userId));
  else writeLocal(draftKey(userId), JSON.stringify({ ...values, countryCode: values.countryCode.toUpperCase(), step, flowVersion: FLOW_VERSION }));
}
