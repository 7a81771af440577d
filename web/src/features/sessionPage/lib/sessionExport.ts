// The session summary as an export document.
import { fileBaseName, type ExportDocument, type ExportSection } from '@/lib/noteExport/exportDoc';
import { longDate } from '@/lib/noteExport/save';
import { groupByLetters, headerRows, isReportFormat, letterHeading, type HeaderInput, type ReportFormatStrings } from './reportFormats';
import type { Section } from './sections';

export interface ExportTexts {
  sessionSubtitle: string;
  metaDate: string;
  metaMethodology: string;
  metaTherapist: string;
  footer: (date: string) => string;
  pdfFilter: string;
  markdownFilter: string;
}

export interface SessionExportInput {
  clientName: string;
  sessionDate: string | null;
  methodName: string | null;
  therapistName: string;
  sections: readonly Section[];
  header: HeaderInput;
  locale: string;
  today: Date;
}

export function sessionExportDocument(input: SessionExportInput, texts: ExportTexts, formats: ReportFormatStrings): ExportDocument {
  const date = input.sessionDate ? longDate(input.sessionDate, input.locale) : '';
  const meta = [
    ...(date ? [{ label: texts.metaDate, value: date }] : []),
    ...(input.methodName ? [{ label: texts.metaMethodology, value: input.methodName }] : []),
    { label: texts.metaTherapist, value: input.therapistName },
  ];
  const sections: ExportSection[] = [];
  for (const s of input.sections) {
    if (!isReportFormat(s.key)) {
      sections.push({ heading: s.title, points: s.points.map((p) => ({ text: p.text, level: p.level })) });
      continue;
    }
    const groups = groupByLetters(
      formats.sections[s.key].map(([l]) => l),
      s.points,
    );
    const rows = headerRows(s.key, input.header, formats);
    if (rows.length && groups.some((g) => g.items.length)) {
      sections.push({ heading: formats.titles[s.key], points: rows.map(([k, v]) => ({ text: `${k}: ${v}`, level: 0 })) });
    }
    for (const g of groups) sections.push({ heading: letterHeading(s.key, g.letter, formats), points: g.items.map((i) => ({ text: i.body, level: i.point.level })) });
  }
  return {
    documentTitle: input.clientName,
    subtitle: texts.sessionSubtitle,
    meta,
    sections: sections.filter((s) => s.points.length > 0),
    footer: texts.footer(longDate(input.today, input.locale)),
    fileBaseName: fileBaseName([input.clientName, texts.sessionSubtitle, date]),
  };
}

export { exportDocument, longDate, parseDay, type ExportFormat } from '@/lib/noteExport/save';
