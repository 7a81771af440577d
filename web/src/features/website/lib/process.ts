// The automatic "How it works" steps, from the booking mode and the schedule's notices.
import type { BookMode } from './document';

export interface ProcessContext {
  /** The effective booking mode. */
  mode: BookMode;
  onlineBooking: boolean;
  /** Promised reply time in hours; null when none is set. */
  replyHours: number | null;
  cancelHours: number;
  rescheduleHours: number;
}

export type ProcessStep =
  | { key: 'stepWrite'; channel: 'Telegram' | 'WhatsApp'; replyHours: number | null }
  | { key: 'stepBook'; replyHours: number | null }
  | { key: 'stepContact' }
  | { key: 'stepMeet' }
  | { key: 'stepRegular' }
  | { key: 'stepCancel'; cancelHours: number }
  | { key: 'stepCancelMoveAnytime'; cancelHours: number }
  | { key: 'stepCancelSplit'; cancelHours: number; rescheduleHours: number };

export const MAX_PROCESS_STEPS = 8;

export function automaticSteps(c: ProcessContext): ProcessStep[] {
  const reply = c.replyHours !== null && c.replyHours > 0 ? c.replyHours : null;
  const first: ProcessStep =
    c.mode === 'tg' || c.mode === 'wa'
      ? { key: 'stepWrite', channel: c.mode === 'tg' ? 'Telegram' : 'WhatsApp', replyHours: reply }
      : c.mode === 'booking' && c.onlineBooking
        ? { key: 'stepBook', replyHours: reply }
        : { key: 'stepContact' };
  const steps: ProcessStep[] = [first, { key: 'stepMeet' }, { key: 'stepRegular' }];
  if (c.cancelHours > 0) {
    if (c.cancelHours === c.rescheduleHours) steps.push({ key: 'stepCancel', cancelHours: c.cancelHours });
    else if (c.rescheduleHours === 0) steps.push({ key: 'stepCancelMoveAnytime', cancelHours: c.cancelHours });
    else steps.push({ key: 'stepCancelSplit', cancelHours: c.cancelHours, rescheduleHours: c.rescheduleHours });
  }
  return steps;
}
