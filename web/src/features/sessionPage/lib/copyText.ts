// A card's clipboard text: its title and "• point" lines, report formats by letter with their header.
import { headerRows, isReportFormat, sectionCopyText, type HeaderInput, type ReportFormatStrings } from './reportFormats';
import type { Section } from './sections';

export function sectionClipboardText(s: Section, formats: ReportFormatStrings, header: HeaderInput): string {
  if (isReportFormat(s.key)) return sectionCopyText(s.key, s.title, s.points, headerRows(s.key, header, formats), formats);
  return [s.title, ...s.points.map((p) => `• ${p.text}`)].join('\n');
}

/** The whole summary: its non-empty sections, a blank line apart. */
export function summaryClipboardText(sections: readonly Section[], formats: ReportFormatStrings, header: HeaderInput): string {
  return sections
    .filter((s) => s.points.length)
    .map((s) => sectionClipboardText(s, formats, header))
    .join('\n\n');
}
