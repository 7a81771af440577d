// Russian and Ukrainian plural forms inside text functions: one (1, 21, 31…),
// few (2–4, 22–24…) and many (0, 5–20, 25–30…), with 11–14 always many.

export function slavicPlural(n: number, one: string, few: string, many: string): string {
  const d = n % 10;
  const dd = n % 100;
  if (d === 1 && dd !== 11) return one;
  if (d >= 2 && d <= 4 && (dd < 12 || dd > 14)) return few;
  return many;
}
