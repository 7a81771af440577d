// What the widget's pill says: the emotion and hint for the flow, the local failure and the pause.
import { type AfterStopState, displayForm } from '@/features/afterStop';

export type LocalFailure = 'stop' | 'pause' | 'resume' | null;
export type Hint =
  | 'stopFailed' | 'pauseFailed' | 'resumeFailed' | 'uploadFailed' | 'saving' | 'saved' | 'savingBackground'
  | 'savedLocal' | 'savingOffline' | 'savingSignedOut' | 'shortRecording' | 'micSilent';
export type Emotion = 'angry' | 'focus' | 'joy' | 'calm' | 'worried' | 'notice' | 'tired' | 'attention';
export interface Mood {
  emotion: Emotion;
  hint: Hint | null;
  retry: 'stop' | 'pause' | 'resume' | null;
}

export function computeMood(args: {
  flow: AfterStopState;
  stopSucceeded: boolean;
  paused: boolean;
  failure: LocalFailure;
  micSilent: boolean;
}): Mood {
  const form = displayForm(args.flow);
  const phase = form?.form ?? (args.stopSucceeded ? 'saving' : args.paused ? 'paused' : 'recording');
  const failure = form?.uploadFailed ? 'upload' : args.failure;
  if (failure) return { emotion: 'angry', hint: `${failure}Failed` as Hint, retry: failure === 'upload' ? null : failure };
  switch (phase) {
    case 'saving':
      return { emotion: 'focus', hint: 'saving', retry: null };
    case 'saved':
      return { emotion: 'joy', hint: 'saved', retry: null };
    case 'background':
      return { emotion: 'calm', hint: 'savingBackground', retry: null };
    case 'savedLocal':
      return { emotion: 'calm', hint: 'savedLocal', retry: null };
    case 'waitingOffline':
      return { emotion: 'worried', hint: 'savingOffline', retry: null };
    case 'waitingSignedOut':
      return { emotion: 'calm', hint: 'savingSignedOut', retry: null };
    case 'attention':
      return { emotion: 'notice', hint: 'shortRecording', retry: null };
    case 'paused':
      return { emotion: 'tired', hint: null, retry: null };
    default:
      return args.micSilent ? { emotion: 'angry', hint: 'micSilent', retry: null } : { emotion: 'attention', hint: null, retry: null };
  }
}

export type HintTone = 'positive' | 'critical' | 'warning' | 'neutral';

export function hintTone(h: Hint | null): HintTone {
  if (h === 'saved') return 'positive';
  if (h === 'stopFailed' || h === 'pauseFailed' || h === 'resumeFailed') return 'critical';
  if (h && ['micSilent', 'uploadFailed', 'savedLocal', 'savingOffline', 'savingSignedOut', 'shortRecording'].includes(h)) return 'warning';
  return 'neutral';
}

export const SILENT_DB = -44;
export const SILENT_AFTER_MS = 60_000;

/** Tracks a run of quiet samples; the microphone counts as silent once the run lasts a minute. */
export class SilenceDetector {
  private since: number | null = null;
  sample(level: number, now: number): boolean {
    const db = level > 0 && Number.isFinite(level) ? 20 * Math.log10(level) : -Infinity;
    if (db < SILENT_DB) {
      if (this.since === null) this.since = now;
    } else this.since = null;
    return this.silent(now);
  }
  silent(now: number): boolean {
    return this.since !== null && now - this.since >= SILENT_AFTER_MS;
  }
}
