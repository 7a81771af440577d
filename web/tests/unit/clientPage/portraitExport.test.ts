import { describe, expect, it } from 'vitest';
import { exportDoc as texts } from '@/i18n/locales/en/exportDoc';
import { hasContent, toMarkdown } from '@/lib/noteExport/exportDoc';
import { portraitExportDocument, type PortraitExportInput } from '@/features/clients/portrait/exportDocument';

const input = (over: Partial<PortraitExportInput> = {}): PortraitExportInput => ({
  clientName: 'Velna K.',
  methodName: 'CBT',
  therapistName: 'Dr. Lena Ivanova',
  sections: [
    { heading: 'Where we are now', points: [{ text: 'Moving to a new city\nin spring' }, { text: 'Sleeps better' }] },
    { heading: 'Risks', points: [] },
    { heading: 'Resources', points: [{ text: 'A supportive sister' }] },
  ],
  locale: 'en-US',
  today: new Date(2026, 11, 17, 9, 30),
  ...over,
});

describe('portrait export document', () => {
  it('holds the sections with points under the portrait subtitle, dated today', () => {
    expect(toMarkdown(portraitExportDocument(input(), texts))).toBe(
      [
        '# Velna K.',
        '',
        '_Client portrait_',
        '',
        '**Date:** December 17, 2026  ',
        '**Method:** CBT  ',
        '**Therapist:** Dr. Lena Ivanova  ',
        '',
        '## Where we are now',
        '',
        '- Moving to a new city in spring',
        '- Sleeps better',
        '',
        '## Resources',
        '',
        '- A supportive sister',
        '',
        '---',
        '',
        '_Generated in Vantor · December 17, 2026_',
        '',
      ].join('\n'),
    );
  });

  it.each<[string, Partial<PortraitExportInput>, string[], string]>([
    ['no method, blank therapist name', { methodName: null, therapistName: '  ' }, ['Date', 'Therapist: Therapist'], 'Velna K. — Client portrait'],
    ['no therapist name at all', { therapistName: null }, ['Date', 'Method: CBT', 'Therapist: Therapist'], 'Velna K. — Client portrait'],
    ['a name with characters no file system takes', { clientName: 'A/B: C?' }, ['Date', 'Method: CBT', 'Therapist: Dr. Lena Ivanova'], 'A B C — Client portrait'],
    ['no client name', { clientName: '' }, ['Date', 'Method: CBT', 'Therapist: Dr. Lena Ivanova'], 'Client portrait'],
  ])('%s', (_n, over, meta, base) => {
    const doc = portraitExportDocument(input(over), texts);
    expect(doc.meta.map((m) => (m.label === 'Date' ? 'Date' : `${m.label}: ${m.value}`))).toEqual(meta);
    expect(doc.fileBaseName).toBe(base);
  });

  it('a portrait without points has nothing to export', () => {
    expect(hasContent(portraitExportDocument(input({ sections: [{ heading: 'Risks', points: [] }] }), texts))).toBe(false);
  });
});
