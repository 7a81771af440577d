import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { clientPage } from '@/i18n/locales/en/clientPage';
import { exportDoc as exportTexts } from '@/i18n/locales/en/exportDoc';
import { boldRuns, fileBaseName, toMarkdown } from '@/lib/noteExport/exportDoc';
import { sessionExportDocument } from '@/features/sessionPage/lib/sessionExport';
import type { ReportFormatStrings } from '@/features/sessionPage/lib/reportFormats';
import { EXPORT_INPUT } from './fixtures/exportInput';

const golden = (name: string) => readFileSync(path.resolve('tests/unit/sessionPage/fixtures', name), 'utf8');

describe('fileBaseName', () => {
  it.each([
    [['Anna K.', 'Session summary', 'December 10, 2026'], 'Anna K. — Session summary — December 10, 2026'],
    [['A/B: C*D?', 'x'], 'A B C D — x'],
    [['"<quote>|pipe\\back"'], 'quote pipe back'],
    [['  ', null, ''], 'Vantor'],
    [['Tab\there\u0000nul\u001besc\u007fdel\u0085nel', 'Line\nbreak'], 'Tab here nul esc del nel — Line break'],
    [['::', '//'], 'Vantor'],
  ] as const)('%j -> %s', (parts, out) => {
    expect(fileBaseName(parts)).toBe(out);
  });
});

describe('the session export', () => {
  const doc = sessionExportDocument(EXPORT_INPUT, exportTexts, clientPage.overview.reportFormats as unknown as ReportFormatStrings);

  it('drops empty sections and splits report formats by letter', () => {
    expect(doc.sections.map((s) => s.heading)).toEqual([
      'Request and context',
      'Takeaways',
      'SOAP note: S Subjective',
      'SOAP note: P Plan',
      'Verlaufsdokumentation',
      'Verlaufsdokumentation: Thema auf der Erzählebene',
    ]);
    expect(doc.fileBaseName).toBe('Anna K test — Session summary — December 10, 2026');
  });

  it('is the golden Markdown file', () => {
    expect(toMarkdown(doc)).toBe(golden('session-export.md'));
  });

  it('bold runs split at double asterisks and underscores', () => {
    expect(boldRuns('**Keep** the __morning__ runs')).toEqual([
      { text: 'Keep', bold: true },
      { text: ' the ', bold: false },
      { text: 'morning', bold: true },
      { text: ' runs', bold: false },
    ]);
  });
});
