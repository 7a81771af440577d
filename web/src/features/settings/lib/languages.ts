// Languages offered for transcription and summaries, with their own names.
export const SPOKEN_LANGUAGES: ReadonlyArray<readonly [string, string]> = [
  ['en', 'English'], ['ru', 'Русский'], ['es', 'Español'], ['pt', 'Português'], ['de', 'Deutsch'], ['fr', 'Français'],
  ['it', 'Italiano'], ['nl', 'Nederlands'], ['pl', 'Polski'], ['uk', 'Українська'], ['tr', 'Türkçe'], ['ar', 'العربية'],
  ['he', 'עברית'], ['fa', 'فارسی'], ['hi', 'हिन्दी'], ['bn', 'বাংলা'], ['ur', 'اردو'], ['zh', '中文'], ['ja', '日本語'],
  ['ko', '한국어'], ['id', 'Bahasa Indonesia'], ['ms', 'Bahasa Melayu'], ['vi', 'Tiếng Việt'], ['th', 'ไทย'], ['cs', 'Čeština'],
  ['sk', 'Slovenčina'], ['ro', 'Română'], ['hu', 'Magyar'], ['el', 'Ελληνικά'], ['sv', 'Svenska'], ['da', 'Dansk'],
  ['nb', 'Norsk bokmål'], ['fi', 'Suomi'], ['bg', 'Български'], ['hr', 'Hrvatski'], ['sr', 'Српски'], ['ca', 'Català'],
  ['kk', 'Қазақ тілі'], ['az', 'Azərbaycan dili'], ['hy', 'Հայերեն'], ['ka', 'ქართული'], ['ta', 'தமிழ்'], ['te', 'తెలుగు'],
  ['ml', 'മലയാളം'], ['mr', 'मराठी'],
];

/** The choices of one picker: "multi" leads for transcription, "auto" for summaries. */
export function languageChoices(kind: 'transcription' | 'summary', lead: string): Array<[string, string]> {
  return [[kind === 'transcription' ? 'multi' : 'auto', lead], ...SPOKEN_LANGUAGES.map(([c, n]) => [c, n] as [string, string])];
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
