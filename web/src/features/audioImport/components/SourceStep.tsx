// Step 1: where the past recordings are (the Zoom folder, or files chosen one by one).
import { useRef, useState } from 'react';
import { formatPlural, type Locale, type Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { DialogActions } from '@/ui/Dialog';
import { AUDIO_ACCEPT } from '../lib/audioTypes';
import type { Recording } from '../lib/grouping';
import { idCounter, recordingsFromFiles, recordingsFromFolderFiles, recordingsFromScan, scanZoomFolder } from '../lib/sources';

export interface SourceStepProps {
  strings: Strings;
  locale: Locale;
  desktop: boolean;
  onNext: (recordings: Recording[]) => void;
  onDone: () => void;
}

export function SourceStep({ strings, locale, desktop, onNext, onDone }: SourceStepProps) {
  const t = strings.importHistory;
  const ids = useRef(idCounter()).current;
  const [zoom, setZoom] = useState<Recording[] | null>(null);
  const [files, setFiles] = useState<Recording[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const folderInput = useRef<HTMLInputElement>(null);
  const filesInput = useRef<HTMLInputElement>(null);

  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    setFailed(false);
    try {
      await work();
    } catch {
      setFailed(true);
    } finally {
      setBusy(false);
    }
  };
  const scan = (pick: boolean) =>
    run(async () => {
      const found = await scanZoomFolder(pick);
      if (found) setZoom(await recordingsFromScan(found, ids));
    });
  const total = (zoom?.length ?? 0) + (files?.length ?? 0);
  const nothingAnywhere = zoom !== null && zoom.length === 0 && (files?.length ?? 0) === 0;
  const footer = total > 0 ? formatPlural(locale, total, t.foundRecordings) : zoom === null && files === null ? t.nothingChosen : t.noRecordings;
  const count = (list: Recording[] | null) => (list && list.length > 0 ? <p className="vt-import-count">{formatPlural(locale, list.length, t.recordings)}</p> : null);

  return (
    <>
      <div className="vt-import-sources">
        <EmptyState
          title={t.zoomTitle}
          description={t.zoomBody}
          progress={count(zoom)}
          action={
            desktop ? (
              <Button variant="outline" disabled={busy} onClick={() => void scan(zoom !== null && zoom.length === 0)}>
                {zoom !== null && zoom.length === 0 ? t.chooseAnotherFolder : t.find}
              </Button>
            ) : (
              <Button variant="outline" disabled={busy} onClick={() => folderInput.current?.click()}>
                {t.chooseFolder}
              </Button>
            )
          }
        />
        <EmptyState
          title={t.otherTitle}
          description={t.otherBody}
          progress={count(files)}
          action={
            <Button variant="outline" disabled={busy} onClick={() => filesInput.current?.click()}>
              {t.chooseFiles}
            </Button>
          }
        />
        <input
          ref={folderInput}
          type="file"
          hidden
          multiple
          data-testid="import-folder-input"
          {...{ webkitdirectory: '' }}
          onChange={(e) => {
            const list = Array.from(e.target.files ?? []);
            e.target.value = '';
            void run(async () => setZoom(await recordingsFromFolderFiles(list, ids)));
          }}
        />
        <input
          ref={filesInput}
          type="file"
          hidden
          multiple
          accept={AUDIO_ACCEPT}
          data-testid="import-files-input"
          onChange={(e) => {
            const list = Array.from(e.target.files ?? []);
            e.target.value = '';
            void run(async () => setFiles(await recordingsFromFiles(list, ids)));
          }}
        />
      </div>
      {failed ? (
        <p className="vt-field-error" role="alert">
          {t.readFailed}
        </p>
      ) : null}
      {nothingAnywhere ? <p className="vt-import-empty">{t.emptyTitle}</p> : null}
      <DialogActions>
        <span className="vt-import-footer" aria-live="polite">
          {footer}
        </span>
        {nothingAnywhere ? (
          <Button onClick={onDone}>{t.gotIt}</Button>
        ) : (
          <Button disabled={busy || total === 0} onClick={() => onNext([...(zoom ?? []), ...(files ?? [])])}>
            {t.next}
          </Button>
        )}
      </DialogActions>
    </>
  );
}
