// FAQ answers hold "{duration}" and "{cancel}"; the editor shows them as the session length and
// cancellation notice texts and turns those texts back into placeholders when the answer is edited.

export interface FaqValues {
  /** e.g. "50 minutes" */
  duration: string;
  /** e.g. "24 hours" */
  cancel: string;
}

const PLACEHOLDERS = [
  ['{duration}', 'duration'],
  ['{cancel}', 'cancel'],
] as const;

/** The answer as the editor shows it. */
export function showPlaceholders(answer: string, values: FaqValues): string {
  return PLACEHOLDERS.reduce((text, [mark, key]) => text.split(mark).join(values[key]), answer);
}

const escapeRe = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** A whole-word pattern for a display text: any run of spaces (NBSP, thin spaces…) may stand between its words. */
function wholeWords(display: string): RegExp | null {
  const words = display.trim().split(/\s+/u).filter(Boolean);
  if (words.length === 0) return null;
  const body = words.map(escapeRe).join('\\s+');
  return new RegExp(`(?<![\\p{L}\\p{N}_])${body}(?![\\p{L}\\p{N}_])`, 'gu');
}

/** The answer as stored: every whole-word occurrence of the two display texts becomes its placeholder. */
export function storePlaceholders(answer: string, values: FaqValues): string {
  return PLACEHOLDERS.reduce((text, [mark, key]) => {
    const re = wholeWords(values[key]);
    return re ? text.replace(re, mark) : text;
  }, answer);
}
