// "Upload session": one audio file (dropped or chosen), then the client it belongs to. Choosing a
// client uploads at once; success closes the overlay, a failure keeps it open with its reason.
import { useEffect, useRef, useState, type DragEvent } from 'react';
import { Upload } from 'lucide-react';
import type { Strings } from '@/i18n';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { AUDIO_ACCEPT } from '../lib/audioTypes';
import { showToast } from '@/lib/toast';
import { importSessionFile } from '../lib/importOperation';
import { fileSizeText, uploadSession, type ImportFile, type UploadSessionOutcome } from '../lib/uploadSession';

const TOAST_MS = 6000;

export interface UploadSessionClient {
  id: string;
  displayName: string;
  avatarSrc?: string | null;
}

export interface UploadSessionOverlayProps {
  strings: Strings;
  open: boolean;
  onClose: () => void;
  /** The real clients, in the sidebar's order. */
  clients: UploadSessionClient[];
  upload: (file: File, client: UploadSessionClient, onPercent: (percent: number) => void) => Promise<UploadSessionOutcome>;
  /** Creates a client by name; its id, or null when it failed (the host tells why). */
  createClient: (name: string) => Promise<string | null>;
  /** The outcome line: a success after the overlay closed, or a failure beside it. */
  onOutcome: (outcome: UploadSessionOutcome) => void;
}

export function UploadSessionOverlay(props: UploadSessionOverlayProps) {
  const { strings, open, clients } = props;
  const t = strings.main.upload;
  const [file, setFile] = useState<File | null>(null);
  const [dragging, setDragging] = useState(false);
  const [running, setRunning] = useState<{ clientId: string; percent: number } | null>(null);
  const [adding, setAdding] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);

  // Every opening starts from nothing chosen.
  useEffect(() => {
    if (!open) return;
    setFile(null);
    setRunning(null);
    setAdding(null);
  }, [open]);

  const run = async (client: UploadSessionClient) => {
    if (!file || running) return;
    setRunning({ clientId: client.id, percent: 0 });
    const outcome = await props.upload(file, client, (percent) => setRunning((r) => (r ? { ...r, percent } : r)));
    setRunning(null);
    if (outcome.ok) props.onClose();
    props.onOutcome(outcome);
  };

  const addAndRun = async () => {
    const name = (adding ?? '').trim();
    if (!name || !file || running) return;
    const id = await props.createClient(name);
    if (!id) return;
    setAdding(null);
    await run({ id, displayName: name });
  };

  const drop = (e: DragEvent) => {
    e.preventDefault();
    setDragging(false);
    const f = e.dataTransfer.files[0];
    if (f && !running) setFile(f);
  };

  return (
    <Dialog open={open} onOpenChange={(o) => !o && !running && props.onClose()}>
      <DialogContent className="vt-upload-overlay" data-testid="upload-overlay">
        <DialogTitle>{t.title}</DialogTitle>
        <div
          className="vt-upload-drop"
          data-dragging={dragging || undefined}
          onDragOver={(e) => {
            e.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={drop}
        >
          <Upload size={20} aria-hidden="true" />
          <span>{file ? `${t.fileSelected}${fileSizeText(file.size, t)}` : dragging ? t.dropActive : t.dropHere}</span>
          <Button variant="outline" size="small" disabled={running !== null} onClick={() => input.current?.click()}>
            {t.chooseAudio}
          </Button>
          <input
            ref={input}
            type="file"
            hidden
            accept={AUDIO_ACCEPT}
            data-testid="upload-overlay-input"
            onChange={(e) => {
              const f = e.target.files?.[0];
              e.target.value = '';
              if (f) setFile(f);
            }}
          />
        </div>
        <DialogDescription>{file ? t.selectClient : t.chooseFileFirst}</DialogDescription>
        <ul className="vt-upload-clients" aria-label={t.selectClient}>
          {clients.map((c) => (
            <li key={c.id}>
              <button type="button" className="vt-upload-client" disabled={!file || running !== null} onClick={() => void run(c)}>
                <Avatar name={c.displayName} colorKey={c.id} size={24} picture={c.avatarSrc ?? undefined} />
                <span>{c.displayName}</span>
                {running?.clientId === c.id ? <span className="vt-muted" role="status">{t.uploading(running.percent)}</span> : null}
              </button>
            </li>
          ))}
        </ul>
        {adding === null ? (
          <Button variant="ghost" size="small" disabled={running !== null} onClick={() => setAdding('')}>
            {t.addClient}
          </Button>
        ) : (
          <form
            className="vt-upload-add"
            onSubmit={(e) => {
              e.preventDefault();
              void addAndRun();
            }}
          >
            <input className="vt-input" autoFocus value={adding} placeholder={t.namePlaceholder} aria-label={t.namePlaceholder} onChange={(e) => setAdding(e.target.value)} />
            <Button type="submit" size="small" disabled={!file || !adding.trim() || running !== null}>
              {t.addClient}
            </Button>
          </form>
        )}
        {running && !clients.some((c) => c.id === running.clientId) ? <p className="vt-muted" role="status">{t.uploading(running.percent)}</p> : null}
      </DialogContent>
    </Dialog>
  );
}

export interface UploadSessionHostProps extends Pick<UploadSessionOverlayProps, 'strings' | 'open' | 'onClose' | 'clients' | 'createClient'> {
  /** After a successful upload: the host reloads its latest sessions. */
  onUploaded: () => void;
  importFile?: ImportFile;
}

/** The overlay run by the main window: the import chain, its background note and its outcome toasts. */
export function UploadSessionHost({ importFile = importSessionFile, onUploaded, ...rest }: UploadSessionHostProps) {
  const t = rest.strings.main.upload;
  return (
    <UploadSessionOverlay
      {...rest}
      upload={(file, client, onPercent) =>
        uploadSession(
          importFile,
          {
            file,
            clientId: client.id,
            clientKind: 'real',
            clientLabel: client.displayName,
            onProgress: (p) => onPercent(p.percent),
            onBackground: () => showToast({ key: 'import-upload-background', message: t.background, durationMs: TOAST_MS }),
          },
          t,
        )
      }
      onOutcome={(o) => {
        if (o.ok) onUploaded();
        showToast({ key: 'screen-toast', message: o.text, color: o.ok ? 'positive' : 'critical', durationMs: TOAST_MS });
      }}
    />
  );
}
