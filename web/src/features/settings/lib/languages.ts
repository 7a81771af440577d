// Languages offered for transcription and summaries, and the time zone settings.
import { LANGUAGES } from '@/features/profile';

/** The choices of one picker: "multi" leads for transcription, "auto" for summaries. */
export function languageChoices(kind: 'transcription' | 'summary', lead: string): Array<[string, string]> {
  return [[kind === 'transcription' ? 'multi' : 'auto', lead], ...LANGUAGES.map((l) => [l.code, l.name] as [string, string])];
}

/** The computer's time zone, "UTC" when the runtime does not say. */
export function computerZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  } catch {
    return 'UTC';
  }
}

/** "vantor:timezone-auto": absent means on. */
export function zoneAutoOn(stored: string | null): boolean {
  return stored !== 'false';
}
