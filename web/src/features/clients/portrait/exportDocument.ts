// The portrait as an export document: the displayed sections that hold points, with their texts.
import { fileBaseName, type ExportDocument } from '@/lib/noteExport/exportDoc';
import { longDate } from '@/lib/noteExport/save';

export interface PortraitExportTexts {
  overviewSubtitle: string;
  metaDate: string;
  metaMethodology: string;
  metaTherapist: string;
  therapistFallback: string;
  footer: (date: string) => string;
}

export interface PortraitExportInput {
  clientName: string;
  methodName: string | null;
  therapistName: string | null;
  sections: readonly { heading: string; points: readonly { text: string }[] }[];
  locale: string;
  today: Date;
}

export function portraitExportDocument(input: PortraitExportInput, texts: PortraitExportTexts): ExportDocument {
  const today = longDate(input.today, input.locale);
  return {
    documentTitle: input.clientName,
    subtitle: texts.overviewSubtitle,
    meta: [
      { label: texts.metaDate, value: today },
      ...(input.methodName ? [{ label: texts.metaMethodology, value: input.methodName }] : []),
      { label: texts.metaTherapist, value: input.therapistName?.trim() || texts.therapistFallback },
    ],
    sections: input.sections.filter((s) => s.points.length > 0).map((s) => ({ heading: s.heading, points: s.points.map((p) => ({ text: p.text, level: 0 })) })),
    footer: texts.footer(today),
    fileBaseName: fileBaseName([input.clientName, texts.overviewSubtitle]),
  };
}
