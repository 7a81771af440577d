// @vitest-environment node
// The exported PDF, read back with poppler-utils: A4, the three Inter faces embedded, headings in
// order and one footer on every page.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { placeInterFonts } from '../../../scripts/fonts.mjs';
import { registerInter, renderPdf } from '@/lib/noteExport/pdfDocument';
import type { ExportDocument } from '@/lib/noteExport/exportDoc';

const long = (n: number) => Array.from({ length: n }, (_, i) => ({ text: `${i % 3 === 0 ? '**Key** point' : 'Point'} number ${i + 1} with enough words to wrap onto a second line of the page now and then.`, level: 0 }));

const DOC: ExportDocument = {
  documentTitle: 'Anna K.',
  subtitle: 'Session summary',
  meta: [
    { label: 'Date', value: 'December 10, 2026' },
    { label: 'Method', value: 'CBT' },
    { label: 'Therapist', value: 'Demo Therapist' },
  ],
  sections: [
    { heading: 'Request and context', points: long(12) },
    { heading: 'Takeaways', points: long(30) },
    { heading: 'SOAP note: P Plan', points: long(8) },
  ],
  footer: 'Generated in Vantor · December 17, 2026',
  fileBaseName: 'Anna K — Session summary',
};

let dir: string;
let file: string;
const run = (cmd: string, ...args: string[]) => execFileSync(cmd, [...args, file], { encoding: 'utf8' });

beforeAll(async () => {
  expect(placeInterFonts()).toBe(true);
  registerInter(path.resolve('public/fonts'));
  dir = mkdtempSync(path.join(tmpdir(), 'vantor-pdf-'));
  file = path.join(dir, 'export.pdf');
  writeFileSync(file, await renderPdf(DOC));
}, 60_000);

afterAll(() => rmSync(dir, { recursive: true, force: true }));

describe('the PDF export', () => {
  it('is A4 with more than one page', () => {
    const info = run('pdfinfo');
    expect(info).toMatch(/Page size:\s+595(\.\d+)? x 841(\.\d+)? pts \(A4\)/);
    expect(Number(/Pages:\s+(\d+)/.exec(info)?.[1])).toBeGreaterThan(1);
  });

  it('embeds the regular, semibold and bold Inter faces', () => {
    const rows = run('pdffonts').split('\n').slice(2).filter(Boolean);
    const inter = rows.filter((r) => /Inter/.test(r));
    const faces = new Set(inter.map((r) => /Inter[-_ ]?([A-Za-z]*)/.exec(r.split(/\s+/)[0])?.[1]));
    expect([...faces].sort()).toEqual(['Bold', 'Regular', 'SemiBold']);
    // the "emb" column of every Inter row says yes
    expect(inter.every((r) => / yes /.test(r))).toBe(true);
  });

  it('shows the headings in order and the footer once on each page', () => {
    const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    // Letter-spaced text comes back with stray blanks, so the order is read without any.
    const flat = text.replace(/\s+/g, '');
    const order = ['Vantor', 'AnnaK.', 'SESSIONSUMMARY', 'Date:', 'Requestandcontext', 'Takeaways', 'SOAPnote:PPlan'].map((h) => flat.indexOf(h));
    expect(order.every((i) => i >= 0)).toBe(true);
    expect([...order].sort((a, b) => a - b)).toEqual(order);
    const pages = text.split('\f').filter((p) => p.trim());
    expect(pages.length).toBeGreaterThan(1);
    for (const p of pages) expect(p.split('Generated in Vantor · December 17, 2026').length - 1).toBe(1);
  });
});
