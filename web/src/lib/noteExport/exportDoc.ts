// The neutral export document of a summary, its file name and its Markdown form.

export interface ExportPoint {
  text: string;
  level: number;
}
export interface ExportSection {
  heading: string;
  points: ExportPoint[];
}
export interface ExportDocument {
  documentTitle: string;
  subtitle: string;
  meta: { label: string; value: string }[];
  sections: ExportSection[];
  footer: string;
  fileBaseName: string;
}

// Characters no file system takes in a name, and control characters, which would end up in the
// save dialog's default path.
// eslint-disable-next-line no-control-regex
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f\u007f-\u009f]/g;

export function fileBaseName(parts: readonly (string | null | undefined)[]): string {
  // Each part is cleaned before joining, so a part made only of refused characters leaves no
  // dangling separator behind.
  const name = parts
    .map((p) => (p ?? '').replace(UNSAFE, ' ').replace(/\s+/g, ' ').trim())
    .filter(Boolean)
    .join(' — ');
  return name || 'Vantor';
}

export function hasContent(doc: Pick<ExportDocument, 'sections'>): boolean {
  return doc.sections.some((s) => s.points.length > 0);
}

export function toMarkdown(doc: ExportDocument): string {
  const lines = [`# ${doc.documentTitle}`];
  if (doc.subtitle) lines.push('', `_${doc.subtitle}_`);
  if (doc.meta.length) {
    lines.push('');
    for (const m of doc.meta) lines.push(`**${m.label}:** ${m.value}  `);
  }
  for (const s of doc.sections) {
    if (s.points.length === 0) continue;
    lines.push('', `## ${s.heading}`, '');
    for (const p of s.points) lines.push(`- ${p.text.replace(/\r?\n/g, ' ').trim()}`);
  }
  if (doc.footer) lines.push('', '---', '', `_${doc.footer}_`);
  return `${lines.join('\n')}\n`;
}

/** Runs of plain and bold text: stretches between ** or __ are bold. */
export function boldRuns(text: string): { text: string; bold: boolean }[] {
  const out: { text: string; bold: boolean }[] = [];
  const re = /\*\*(.+?)\*\*|__(.+?)__/g;
  let from = 0;
  for (let m = re.exec(text); m; m = re.exec(text)) {
    if (m.index > from) out.push({ text: text.slice(from, m.index), bold: false });
    out.push({ text: m[1] ?? m[2], bold: true });
    from = m.index + m[0].length;
  }
  if (from < text.length) out.push({ text: text.slice(from), bold: false });
  return out;
}
