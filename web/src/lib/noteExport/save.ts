// Saving an export document: the program's save dialog inside the desktop app, a download in a
// browser; the PDF is drawn off the page thread.
import { isDesktopShell } from '@/desktop';
import { loadFilesPlugin } from '@/desktop/plugins';
import { showToast } from '@/lib/toast';
import { hasContent, toMarkdown, type ExportDocument } from './exportDoc';

/** A calendar date ("2026-12-10") is that day wherever the computer is; a timestamp is local. */
export function parseDay(iso: string): Date {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso);
  return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : new Date(iso);
}

export function longDate(iso: string | Date, locale: string): string {
  const d = typeof iso === 'string' ? parseDay(iso) : iso;
  return Number.isNaN(d.getTime()) ? '' : new Intl.DateTimeFormat(locale, { dateStyle: 'long' }).format(d);
}

/** The PDF bytes, drawn off the page thread; the worker ends after each export. */
export function renderPdfInWorker(doc: ExportDocument): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./pdfWorker.ts', import.meta.url), { type: 'module' });
    worker.onmessage = (e: MessageEvent<{ ok: true; bytes: Uint8Array } | { ok: false; error: string }>) => {
      worker.terminate();
      if (e.data.ok) resolve(e.data.bytes);
      else reject(new Error(e.data.error));
    };
    worker.onerror = (e) => {
      worker.terminate();
      reject(new Error(e.message || 'pdf_worker_failed'));
    };
    worker.postMessage({ doc });
  });
}

export type ExportFormat = 'markdown' | 'pdf';

/** Saves the document; {saved: false} when the user cancelled the dialog. Write failures raise. */
export async function exportDocument(doc: ExportDocument, format: ExportFormat, texts: { pdfFilter: string; markdownFilter: string }): Promise<{ saved: boolean; path?: string }> {
  const ext = format === 'pdf' ? 'pdf' : 'md';
  const name = `${doc.fileBaseName}.${ext}`;
  const content: string | Uint8Array = format === 'pdf' ? await renderPdfInWorker(doc) : toMarkdown(doc);
  if (isDesktopShell()) {
    const files = await loadFilesPlugin();
    if (!files) throw new Error('files_unavailable');
    const path = await files.saveDialog({ defaultPath: name, filters: [{ name: format === 'pdf' ? texts.pdfFilter : texts.markdownFilter, extensions: [ext] }] });
    if (!path) return { saved: false };
    if (typeof content === 'string') await files.writeTextFile(path, content);
    else await files.writeBinaryFile(path, content);
    return { saved: true, path };
  }
  const blob = new Blob([content as BlobPart], { type: format === 'pdf' ? 'application/pdf' : 'text/markdown;charset=utf-8' });
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  return { saved: true };
}

export interface ExportToastTexts {
  pdfFilter: string;
  markdownFilter: string;
  exported: string;
  exportFailed: string;
  /** Shown instead of a save when no section has points. */
  empty: string;
  retry: string;
}

/** Saves the document and says how it went: saved, failed (with a retry), or nothing when cancelled. */
/** Whether a file was written. */
export async function exportWithToasts(doc: ExportDocument, format: ExportFormat, texts: ExportToastTexts, toastKey: string, retry: () => void): Promise<boolean> {
  if (!hasContent(doc)) {
    showToast({ title: texts.empty });
    return false;
  }
  try {
    const r = await exportDocument(doc, format, texts);
    if (r.saved) showToast({ key: toastKey, title: texts.exported, color: 'positive' });
    return r.saved;
  } catch (e) {
    console.warn(`${toastKey} failed`, e instanceof Error ? e.message : String(e));
    showToast({ key: toastKey, title: texts.exportFailed, color: 'critical', actions: [{ label: texts.retry, onClick: retry }] });
    return false;
  }
}
