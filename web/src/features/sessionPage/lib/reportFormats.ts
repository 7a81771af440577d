// Lettered clinical note formats: a point keeps its letter in its own text ("**S** → body").

export const REPORT_FORMATS = ['soap', 'dap', 'birp', 'girp', 'pie', 'evolucao', 'verlauf', 'sorkc'] as const;
export type ReportFormat = (typeof REPORT_FORMATS)[number];

const NAMED: ReadonlySet<string> = new Set(['evolucao', 'verlauf']);

export const OBSERVED_LETTER: Partial<Record<ReportFormat, string>> = { soap: 'O', dap: 'D', birp: 'B', verlauf: 'B' };
export const CARRY_LETTERS: Partial<Record<ReportFormat, readonly string[]>> = { girp: ['G'], evolucao: ['A', 'O'], sorkc: ['O'] };
export const OPTIONAL_LETTERS: Partial<Record<ReportFormat, readonly string[]>> = { evolucao: ['X'], verlauf: ['E'] };

/** The locale table of the formats: titles and [letter, label] pairs per format. */
export interface ReportFormatStrings {
  titles: Record<ReportFormat, string>;
  sections: Record<ReportFormat, readonly (readonly [string, string])[]>;
  header: {
    identification: string;
    date: string;
    time: string;
    sessionNumber: string;
    minutes: (n: number) => string;
    dateLocales: { evolucao: string; verlauf: string };
  };
}

export function isReportFormat(key: string): key is ReportFormat {
  return (REPORT_FORMATS as readonly string[]).includes(key);
}

export function isNamedFormat(key: string): boolean {
  return NAMED.has(key);
}

// "**" letter [sep text-without-*] "**" [→|->|:|-]
const LETTERED = /^\s*\*\*\s*([A-Z])(?:[\s*·:.\-–—][^*]*)?\*\*\s*(?:(?:→|->|:|-)\s*)?/;

export function parseLetteredPoint(text: string): { letter: string | null; body: string } {
  const m = LETTERED.exec(text);
  if (!m) return { letter: null, body: text.trim() };
  return { letter: m[1], body: text.slice(m[0].length).trim() };
}

export function formatLetteredPoint(letter: string, body: string): string {
  return `**${letter}** → ${body.trim()}`;
}

export interface LetterGroup<P> {
  letter: string;
  items: { point: P; body: string }[];
}

/** One group per letter in order; unlettered points follow the group of the last lettered one. */
export function groupByLetters<P extends { text: string }>(letters: readonly string[], points: readonly P[]): LetterGroup<P>[] {
  const groups = letters.map((letter) => ({ letter, items: [] as { point: P; body: string }[] }));
  if (groups.length === 0) return groups;
  let current = groups[0];
  for (const p of points) {
    const parsed = parseLetteredPoint(p.text);
    const target = parsed.letter ? groups.find((g) => g.letter === parsed.letter) : undefined;
    if (target) {
      target.items.push({ point: p, body: parsed.body });
      current = target;
    } else {
      current.items.push({ point: p, body: p.text.trim() });
    }
  }
  return groups;
}

const TEST_LABELS = ['Тесты клиента', 'Client tests', 'Pruebas del cliente', 'Testes do cliente', 'Tests du client', 'Tests des Klienten', 'Тести клієнта'];

export function isTestResultText(text: string): boolean {
  const t = text.trim();
  return TEST_LABELS.some((l) => t.startsWith(`${l}:`));
}

function utcDate(iso: string | null | undefined, locale: string): string | null {
  if (!iso || iso.length < 10) return null;
  const d = new Date(`${iso.slice(0, 10)}T00:00:00Z`);
  if (Number.isNaN(d.getTime())) return null;
  return new Intl.DateTimeFormat(locale, { day: '2-digit', month: '2-digit', year: 'numeric', timeZone: 'UTC' }).format(d);
}

export interface HeaderInput {
  clientName: string | null;
  sessionDate: string | null;
  durationSeconds: number | null;
  sessionOrdinal: number | null;
}

/** The rows shown above the letters of the formats that carry a header. */
export function headerRows(format: string, input: HeaderInput, strings: ReportFormatStrings): [string, string][] {
  const h = strings.header;
  if (format === 'evolucao') {
    const date = utcDate(input.sessionDate, h.dateLocales.evolucao);
    const parts = [input.clientName?.trim() || null, date].filter((x): x is string => !!x);
    return parts.length ? [[h.identification, parts.join(' · ')]] : [];
  }
  if (format === 'verlauf') {
    const rows: [string, string][] = [];
    const date = utcDate(input.sessionDate, h.dateLocales.verlauf);
    if (date) rows.push([h.date, date]);
    if (input.durationSeconds && input.durationSeconds > 0) rows.push([h.time, h.minutes(Math.max(1, Math.round(input.durationSeconds / 60)))]);
    if (input.sessionOrdinal && input.sessionOrdinal > 0) rows.push([h.sessionNumber, `${input.sessionOrdinal}.`]);
    return rows;
  }
  return [];
}

/** The clipboard text of one report-format section. */
export function sectionCopyText(format: ReportFormat, title: string, points: readonly { text: string }[], header: readonly [string, string][], strings: ReportFormatStrings): string {
  const labels = strings.sections[format];
  const groups = groupByLetters(
    labels.map(([l]) => l),
    points,
  );
  const blocks: string[] = [];
  const head = [title, ...header.map(([k, v]) => `${k}: ${v}`)].join('\n');
  blocks.push(head);
  for (const g of groups) {
    if (g.items.length === 0) continue;
    const label = labels.find(([l]) => l === g.letter)?.[1] ?? g.letter;
    const name = isNamedFormat(format) ? label : `${g.letter} · ${label}`;
    blocks.push([name, ...g.items.map((i) => `• ${i.body}`)].join('\n'));
  }
  return blocks.join('\n\n');
}

/** Export headings of a format's letters: "<title>: <letter> <label>" or "<title>: <label>". */
export function letterHeading(format: ReportFormat, letter: string, strings: ReportFormatStrings): string {
  const label = strings.sections[format].find(([l]) => l === letter)?.[1] ?? letter;
  return isNamedFormat(format) ? `${strings.titles[format]}: ${label}` : `${strings.titles[format]}: ${letter} ${label}`;
}
