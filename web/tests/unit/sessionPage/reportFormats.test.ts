import { describe, expect, it } from 'vitest';
import { clientPage } from '@/i18n/locales/en/clientPage';
import {
  formatLetteredPoint,
  groupByLetters,
  headerRows,
  isTestResultText,
  parseLetteredPoint,
  sectionCopyText,
  type ReportFormatStrings,
} from '@/features/sessionPage/lib/reportFormats';

const strings = clientPage.overview.reportFormats as unknown as ReportFormatStrings;

describe('lettered points', () => {
  it.each([
    ['**O** → Calm, oriented.', 'O', 'Calm, oriented.'],
    ['  **S · Subjective** -> Sleeps badly', 'S', 'Sleeps badly'],
    ['**A**: Worry persists', 'A', 'Worry persists'],
    ['**P - Plan** - Worry window', 'P', 'Worry window'],
    ['**Objective** → text', null, '**Objective** → text'],
    ['**o** → lower case is no letter', null, '**o** → lower case is no letter'],
    ['plain text  ', null, 'plain text'],
    ['**O** no arrow', 'O', 'no arrow'],
  ])('%j parses to %j / %j', (text, letter, body) => {
    expect(parseLetteredPoint(text)).toEqual({ letter, body });
  });

  it('formats what it parses back', () => {
    const t = formatLetteredPoint('O', '  Calm, oriented.  ');
    expect(t).toBe('**O** → Calm, oriented.');
    expect(parseLetteredPoint(t)).toEqual({ letter: 'O', body: 'Calm, oriented.' });
  });

  it('groups by letter; unlettered points follow the last lettered one', () => {
    const pts = [{ text: 'before any letter' }, { text: '**P** → plan one' }, { text: 'continues plan' }, { text: '**S** → subjective' }, { text: '**Z** → unknown letter' }];
    const g = groupByLetters(['S', 'O', 'A', 'P'], pts);
    expect(g.map((x) => [x.letter, x.items.map((i) => i.body)])).toEqual([
      ['S', ['before any letter', 'subjective', '**Z** → unknown letter']],
      ['O', []],
      ['A', []],
      ['P', ['plan one', 'continues plan']],
    ]);
  });

  it('knows the client-test points in every language', () => {
    expect(isTestResultText('Client tests: PHQ-9 12')).toBe(true);
    expect(isTestResultText('Тесты клиента: GAD-7 9')).toBe(true);
    expect(isTestResultText('Client tests without colon')).toBe(false);
  });
});

describe('header rows', () => {
  const input = { clientName: 'Anna K.', sessionDate: '2026-03-04T23:30:00Z', durationSeconds: 3000, sessionOrdinal: 4 };
  it('evolução names the client and the pt-BR date', () => {
    expect(headerRows('evolucao', input, strings)).toEqual([['Identificação', 'Anna K. · 04/03/2026']]);
  });
  it('Verlauf gives de-DE date, minutes and the session number', () => {
    expect(headerRows('verlauf', input, strings)).toEqual([
      ['Datum', '04.03.2026'],
      ['Zeit', '50 Min.'],
      ['Nr. der Sitzung', '4.'],
    ]);
  });
  it('rows are left out when their value is missing; other formats have none', () => {
    expect(headerRows('verlauf', { clientName: null, sessionDate: null, durationSeconds: 20, sessionOrdinal: 0 }, strings)).toEqual([['Zeit', '1 Min.']]);
    expect(headerRows('evolucao', { clientName: null, sessionDate: null, durationSeconds: null, sessionOrdinal: null }, strings)).toEqual([]);
    expect(headerRows('soap', input, strings)).toEqual([]);
  });
});

describe('section copy text', () => {
  it('is the golden text of a SOAP card', () => {
    const pts = [{ text: '**S** → Sleeps badly' }, { text: '**P** → Worry window' }, { text: 'Keep runs' }];
    expect(sectionCopyText('soap', 'SOAP note', pts, [], strings)).toBe('SOAP note\n\nS · Subjective\n• Sleeps badly\n\nP · Plan\n• Worry window\n• Keep runs');
  });
  it('named formats carry their header rows and no letters', () => {
    const pts = [{ text: '**T** → Arbeit und Schlaf' }];
    expect(sectionCopyText('verlauf', 'Verlaufsdokumentation', pts, [['Datum', '04.03.2026']], strings)).toBe(
      'Verlaufsdokumentation\nDatum: 04.03.2026\n\nThema auf der Erzählebene\n• Arbeit und Schlaf',
    );
  });
});
