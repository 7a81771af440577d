// The account's username while it is typed: local rules at once, availability 350 ms after the
// last keystroke, and only the newest check may change what is shown.
import { validateUsername, type UsernameState } from '@/features/profile';

export const USERNAME_CHECK_DELAY_MS = 350;

export type Availability = 'available' | 'taken' | 'unknown';

export interface UsernameCheck {
  /** A keystroke: the shown state follows the new value. */
  typed(raw: string): void;
  /** Leaving the field: the value to save (changed and locally valid), else null. */
  leave(raw: string, saved: string): string | null;
  dispose(): void;
}

export function createUsernameCheck(
  check: (name: string) => Promise<Availability>,
  show: (state: UsernameState | null) => void,
  delayMs: number = USERNAME_CHECK_DELAY_MS,
): UsernameCheck {
  let timer: ReturnType<typeof setTimeout> | null = null;
  // Bumped by every keystroke; an answer for an older value is dropped.
  let generation = 0;
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  return {
    typed(raw) {
      cancel();
      generation += 1;
      const mine = generation;
      const value = raw.trim().toLowerCase();
      const problem = validateUsername(value);
      if (problem) {
        show(problem);
        return;
      }
      show('checking');
      timer = setTimeout(() => {
        timer = null;
        void check(value).then(
          (answer) => mine === generation && show(answer),
          () => mine === generation && show('unknown'),
        );
      }, delayMs);
    },
    leave(raw, saved) {
      const value = raw.trim().toLowerCase();
      if (value === saved.trim().toLowerCase() || validateUsername(value)) return null;
      // The save answers for this value; a check still waiting would only repeat it.
      cancel();
      generation += 1;
      return value;
    },
    dispose() {
      cancel();
      generation += 1;
    },
  };
}
