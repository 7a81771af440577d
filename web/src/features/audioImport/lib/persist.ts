// Streams an imported file into the program's recordings folder as a draft bound to its session.
import { invoke } from '@/desktop';
import type { ImportExt } from './audioTypes';

/** Each command body stays bounded; the program appends the slices to a temporary file. */
export const PERSIST_SLICE_BYTES = 8_388_608;

export interface PersistRequest {
  file: Blob;
  ext: ImportExt;
  clientId: string;
  clientLabel?: string;
  clientAvatar?: string;
  sessionId: string;
  therapistId: string;
}

/** Resolves the path of the imported recording; on failure no partial file is left behind. */
export async function persistImportedAudio(req: PersistRequest): Promise<string> {
  const handle = String(await invoke('persist_imported_audio_begin', { ext: req.ext }));
  try {
    for (let offset = 0; offset < req.file.size; offset += PERSIST_SLICE_BYTES) {
      // A slice is read on its own: the whole file is never copied into the page at once.
      const slice = new Uint8Array(await req.file.slice(offset, offset + PERSIST_SLICE_BYTES).arrayBuffer());
      await invoke('persist_imported_audio_chunk', slice, { 'x-handle': handle });
    }
    return String(
      await invoke('persist_imported_audio_finish', {
        handle,
        sessionId: req.sessionId,
        therapistId: req.therapistId,
        client: { id: req.clientId, label: req.clientLabel ?? '', avatar: req.clientAvatar ?? '' },
      }),
    );
  } catch (e) {
    await invoke('persist_imported_audio_abort', { handle }).catch(() => undefined);
    throw e;
  }
}

/** Removes an import's draft and files after the dialog that made it was cancelled. */
export async function discardImport(path: string | null | undefined): Promise<void> {
  if (!path) return;
  await invoke('cleanup_recording', { path, reason: 'import_cancelled' }).catch(() => undefined);
}

export async function markImportUploaded(path: string | null | undefined): Promise<void> {
  if (!path) return;
  await invoke('mark_draft_uploaded', { path }).catch(() => undefined);
}
