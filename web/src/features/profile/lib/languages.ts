// Languages a therapist can work in, by code with their own names.
export const LANGUAGES: ReadonlyArray<{ code: string; name: string }> = [
  ['en', 'English'], ['ru', 'Русский'], ['es', 'Español'], ['pt', 'Português'], ['de', 'Deutsch'], ['fr', 'Français'],
  ['it', 'Italiano'], ['nl', 'Nederlands'], ['pl', 'Polski'], ['uk', 'Українська'], ['tr', 'Türkçe'], ['ar', 'العربية'],
  ['he', 'עברית'], ['fa', 'فارسی'], ['hi', 'हिन्दी'], ['bn', 'বাংলা'], ['ur', 'اردو'], ['zh', '中文'], ['ja', '日本語'],
  ['ko', '한국어'], ['id', 'Bahasa Indonesia'], ['ms', 'Bahasa Melayu'], ['vi', 'Tiếng Việt'], ['th', 'ไทย'], ['cs', 'Čeština'],
  ['sk', 'Slovenčina'], ['ro', 'Română'], ['hu', 'Magyar'], ['el', 'Ελληνικά'], ['sv', 'Svenska'], ['da', 'Dansk'],
  ['nb', 'Norsk'], ['fi', 'Suomi'], ['bg', 'Български'], ['hr', 'Hrvatski'], ['sr', 'Српски'], ['ca', 'Català'],
  ['kk', 'Қазақша'], ['az', 'Azərbaycanca'], ['hy', 'Հայերեն'], ['ka', 'ქართული'], ['ta', 'தமிழ்'], ['te', 'తెలుగు'],
  ['ml', 'മലയാളം'], ['mr', 'मराठी'],
].map(([code, name]) => ({ code, name }));

/** The list as a session-language choice: "multi" and "auto" first, with the caller's labels. */
export function sessionLanguageOptions(labels: { multi: string; auto: string }): Array<{ value: string; label: string }> {
  return [{ value: 'multi', label: labels.multi }, { value: 'auto', label: labels.auto }, ...LANGUAGES.map((l) => ({ value: l.code, label: l.name }))];
}
