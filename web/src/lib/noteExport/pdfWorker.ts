// Draws one exported summary as a PDF off the page thread.
import { registerInter, renderPdf } from './pdfDocument';
import type { ExportDocument } from './exportDoc';

const scope = self as unknown as {
  location: { origin: string };
  onmessage: ((e: MessageEvent<{ doc: ExportDocument }>) => void) | null;
  postMessage: (message: unknown, transfer?: Transferable[]) => void;
};

scope.onmessage = async (e) => {
  try {
    registerInter(`${scope.location.origin}/fonts`);
    const bytes = await renderPdf(e.data.doc);
    scope.postMessage({ ok: true, bytes }, [bytes.buffer]);
  } catch (err) {
    scope.postMessage({ ok: false, error: err instanceof Error ? err.message : String(err) });
  }
};
