// The Files tab: client materials with their upload and processing state, local rows on top.
import { useCallback, useEffect, useImperativeHandle, useRef, useState, type MutableRefObject } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { FileAudio, FileImage, FileSpreadsheet, FileText, FileX, RotateCw, Trash2, X } from 'lucide-react';
import { useLocale } from '@/i18n/useLocale';
import { formatTemplate } from '@/i18n';
import { cloudConfig } from '@/cloud/config';
import { isDesktopShell } from '@/desktop';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/ui/Tooltip';
import type { ClientPageState } from '../lib/pageState';
import type { ClientFileRow } from '../api/pageData';
import { DeferredActions } from '../lib/deferred';
import { familyOf, shortName, type FileFamily } from '../files/limits';
import { sessionDateOf } from '../files/mvhd';
import { dayKey, localRowFor, noConversion, prepareAudio, type AudioConverter, type LocalRow } from '../files/localRows';
import { deleteServerFile, finalizeAndRoute, routeFile, uploadClientFile } from '../files/uploadChain';
import { filesBackend } from '../files/backend';
import { storedFailure, QUALITY_FLAGS } from '../files/failures';
import { resumableEndpoint, startKeepAsFile, type RunningUpload } from '../files/keepAsFile';
import { createImportSession, importable, uploadSessionAudio } from '../files/sessionFromAudio';
import { FILE_PROCESSING } from '../lib/poll';
import css from './classes';

export interface FilesInbox {
  add(files: File[]): void;
}

export interface FilesTabProps {
  cloud: () => SupabaseClient | null;
  page: ClientPageState;
  inboxRef: MutableRefObject<FilesInbox | null>;
  initial: File[];
  onInitialTaken: () => void;
  convert?: AudioConverter;
}

const ICONS: Record<FileFamily, typeof FileText> = {
  document: FileText,
  spreadsheet: FileSpreadsheet,
  image: FileImage,
  audio: FileAudio,
  unsupported: FileX,
};

export function FilesTab({ cloud, page, inboxRef, initial, onInitialTaken, convert = noConversion }: FilesTabProps) {
  const { strings } = useLocale();
  const t = strings.clientPage.files;
  const data = page.data!;
  const clientId = data.client.id;
  const [rows, setRows] = useState<LocalRow[]>([]);
  const [hidden, setHidden] = useState<Set<string>>(new Set());
  const [dating, setDating] = useState<LocalRow | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const uploads = useRef(new Map<string, RunningUpload>());
  const running = useRef(new Set<string>());
  const deferred = useRef(new DeferredActions());
  const rowsRef = useRef(rows);
  rowsRef.current = rows;

  const patch = useCallback((id: string, p: Partial<LocalRow>) => setRows((rs) => rs.map((r) => (r.id === id ? { ...r, ...p } : r))), []);
  const forget = useCallback((id: string) => setRows((rs) => rs.filter((r) => r.id !== id)), []);
  const sbOrNull = cloud;

  const finishClientFile = useCallback(
    async (row: LocalRow, existing: ClientFileRow | null) => {
      const sb = sbOrNull();
      if (!sb) return patch(row.id, { status: 'connection_lost' });
      const out = await uploadClientFile(filesBackend(sb), clientId, row.file, row.mimeType, existing);
      if (out.ok) {
        forget(row.id);
        page.reload();
        return;
      }
      if (out.stage === 'connection') patch(row.id, { status: 'connection_lost', failure: null });
      else {
        patch(row.id, { status: 'connection_lost', serverFile: out.row, failure: out.reason });
        showToast({ title: t.failureReasons[out.reason], color: 'critical', actions: [{ label: t.retry, onClick: () => void retryRow(row.id) }] });
      }
    },
    // retryRow is stable through the ref below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [sbOrNull, clientId, page.reload, patch, forget],
  );

  const prepare = useCallback(
    async (row: LocalRow) => {
      const date = dayKey(await sessionDateOf(row.file));
      const prepared = await prepareAudio(row, convert);
      const next = { ...row, sessionDate: date, status: prepared.status, file: prepared.file, mimeType: prepared.mime };
      patch(row.id, next);
      if (row.intent === 'create_session' && prepared.status === 'pending_audio') setDating(next);
    },
    [convert, patch],
  );

  const add = useCallback(
    (files: File[]) => {
      const fresh = files.map((f) => localRowFor(f));
      setRows((rs) => [...fresh.reverse(), ...rs]);
      for (const r of fresh) {
        if (r.status === 'compressing') void prepare(r);
        else if (r.status === 'uploading_file') void finishClientFile(r, null);
      }
    },
    [prepare, finishClientFile],
  );

  useImperativeHandle(inboxRef, () => ({ add }), [add]);
  useEffect(() => {
    if (initial.length === 0) return;
    add(initial);
    onInitialTaken();
  }, [initial, add, onInitialTaken]);
  useEffect(() => {
    const d = deferred.current;
    const u = uploads.current;
    return () => {
      d.cancelAll();
      u.forEach((x) => x.abort());
    };
  }, []);

  const keepAsFile = async (row: LocalRow) => {
    const sb = sbOrNull();
    const cfg = cloudConfig();
    if (running.current.has(row.id)) return;
    if (!sb || !cfg) return patch(row.id, { status: 'connection_lost' });
    running.current.add(row.id);
    try {
      patch(row.id, { intent: 'keep_as_file', status: 'uploading_file', progressPercent: 0 });
      const { data: auth } = await sb.auth.getSession();
      const token = auth.session?.access_token;
      let file = row.serverFile;
      if (!file) {
        const { data: inserted, error } = await sb
          .from('client_files')
          .insert({ client_id: clientId, original_name: row.originalName, mime_type: row.mimeType, size_bytes: row.file.size, is_multichannel: false })
          .select('*')
          .single();
        if (error || !inserted) return patch(row.id, { status: 'connection_lost' });
        file = inserted as ClientFileRow;
        patch(row.id, { serverFile: file });
      }
      if (!token) return patch(row.id, { status: 'connection_lost' });
      const run = startKeepAsFile(
        row.file,
        { endpoint: resumableEndpoint(cfg.url), accessToken: token, fileId: file.id, bucket: file.storage_bucket, path: file.storage_path, mime: row.mimeType },
        (p) => patch(row.id, { progressPercent: p }),
      );
      uploads.current.set(row.id, run);
      const ok = await run.done;
      uploads.current.delete(row.id);
      if (!rowsRef.current.some((r) => r.id === row.id)) return;
      if (!ok) return patch(row.id, { status: 'connection_lost' });
      await finishClientFile({ ...row, serverFile: file }, file);
    } finally {
      running.current.delete(row.id);
    }
  };

  const createSession = async (row: LocalRow, date: string) => {
    const sb = sbOrNull();
    const cfg = cloudConfig();
    if (running.current.has(row.id)) return;
    if (!sb || !cfg) return patch(row.id, { status: 'connection_lost' });
    if (!importable(row.mimeType)) return patch(row.id, { status: 'rejected_type' });
    running.current.add(row.id);
    try {
      const { data: auth } = await sb.auth.getSession();
      const token = auth.session?.access_token;
      if (!token) return patch(row.id, { status: 'connection_lost' });
      let session = row.serverSession;
      if (session && session.date !== date) {
        // Another date makes another session: the first one goes.
        await sb.functions.invoke('delete_session', { body: { session_id: session.id } });
        session = null;
      }
      let created = null;
      if (!session) {
        created = await createImportSession(sb, clientId, date, row.mimeType, row.file.size);
        if (!created) return patch(row.id, { status: 'connection_lost' });
        session = { id: created.id, date };
        patch(row.id, { serverSession: session, intent: 'create_session' });
      }
      if (!created) {
        created = { id: session.id, bucket: 'audio', path: '', endpoint: '' };
      }
      patch(row.id, { status: 'uploading_audio', progressPercent: 0 });
      showToast({ title: isDesktopShell() ? t.backgroundUpload : t.keepTabOpen });
      const run = uploadSessionAudio(sb, cfg.url, token, created, row.file, row.mimeType, (p) => patch(row.id, { progressPercent: p }));
      uploads.current.set(row.id, run);
      const ok = await run.done;
      uploads.current.delete(row.id);
      if (!rowsRef.current.some((r) => r.id === row.id)) return;
      if (!ok) return patch(row.id, { status: 'connection_lost' });
      forget(row.id);
      page.reload();
    } finally {
      running.current.delete(row.id);
    }
  };

  const retryRow = async (id: string) => {
    const row = rowsRef.current.find((r) => r.id === id);
    if (!row) return;
    if (row.intent === 'create_session' && row.sessionDate) return void createSession(row, row.sessionDate);
    if (row.intent === 'keep_as_file') return void keepAsFile(row);
    patch(id, { status: 'uploading_file', failure: null });
    await finishClientFile(row, row.serverFile);
  };

  const dropRow = async (row: LocalRow) => {
    uploads.current.get(row.id)?.abort();
    uploads.current.delete(row.id);
    forget(row.id);
    const sb = sbOrNull();
    if (!sb) return;
    if (row.serverFile) await deleteServerFile(filesBackend(sb), row.serverFile);
    if (row.serverSession) await sb.functions.invoke('delete_session', { body: { session_id: row.serverSession.id } });
  };

  const checkServer = async (f: ClientFileRow, routeOnly: boolean) => {
    const sb = sbOrNull();
    if (!sb) return;
    const b = filesBackend(sb);
    const out = routeOnly ? await routeFile(b, f.id, 'ready_for_processing') : await finalizeAndRoute(b, f.id);
    if (out.ok) showToast({ title: t.sentForProcessing });
    else showToast({ title: t.failureReasons[out.reason], color: 'critical' });
    page.reload();
  };

  const deleteServer = (f: ClientFileRow) => {
    setHidden((h) => new Set(h).add(f.id));
    const unhide = () =>
      setHidden((h) => {
        const n = new Set(h);
        n.delete(f.id);
        return n;
      });
    const run = async () => {
      const sb = sbOrNull();
      const ok = sb ? await deleteServerFile(filesBackend(sb), f) : false;
      if (ok) page.update((d) => ({ ...d, files: d.files.filter((x) => x.id !== f.id) }));
      else showToast({ title: t.deleteFailed, color: 'critical', actions: [{ label: t.retry, onClick: () => deleteServer(f) }] });
      unhide();
      page.reload();
    };
    deferred.current.schedule(f.id, () => void run());
    showToast({
      title: t.deleted,
      durationMs: 6000,
      actions: [{ label: t.undo, onClick: () => deferred.current.cancel(f.id) && unhide() }],
    });
  };

  const server = data.files
    .filter((f) => !hidden.has(f.id) && !rows.some((r) => r.serverFile?.id === f.id))
    .sort((a, b) => (b.uploaded_at ?? '').localeCompare(a.uploaded_at ?? '') || b.created_at.localeCompare(a.created_at));

  const pickerInput = (
    <input
      ref={picker}
      type="file"
      multiple
      hidden
      data-testid="client-files-input"
      onChange={(e) => {
        const files = Array.from(e.target.files ?? []);
        e.target.value = '';
        if (files.length) add(files);
      }}
    />
  );

  if (rows.length === 0 && server.length === 0) {
    return (
      <>
        {pickerInput}
        <EmptyState
          dropzone
          data-testid="client-files-empty"
          title={t.emptyTitle}
          description={t.emptyText}
          action={<Button onClick={() => picker.current?.click()}>{t.chooseFiles}</Button>}
        />
      </>
    );
  }

  return (
    <div data-testid="client-files" className={css.list}>
      {pickerInput}
      <div className={css.tabBar}>
        <span />
        <Button size="small" onClick={() => picker.current?.click()} data-testid="client-files-upload">
          {t.upload}
        </Button>
      </div>
      <ul className={css.list}>
        {rows.map((r) => {
          const Icon = ICONS[r.family];
          const busy = r.status === 'compressing' || r.status === 'uploading_audio' || r.status === 'uploading_file';
          const text =
            r.status === 'uploading_audio' || (r.status === 'uploading_file' && r.intent === 'keep_as_file')
              ? formatTemplate(t.local.uploading, { percent: r.progressPercent })
              : r.status === 'uploading_file'
                ? t.statuses.uploading
                : r.status === 'connection_lost' && r.failure
                  ? t.failureReasons[r.failure]
                  : t.local[r.status as keyof typeof t.local];
          return (
            <li key={r.id} className={css.row} data-testid="client-file-local" data-status={r.status}>
              {busy ? <span className="vt-spinner" aria-hidden="true" /> : <Icon size={20} aria-hidden="true" />}
              <div className={css.rowMain}>
                <span className={css.rowTitle}>{shortName(r.originalName)}</span>
                <span className={css.muted}>{text}</span>
              </div>
              {r.status === 'pending_audio' ? (
                <div className={css.actions}>
                  <Button size="small" onClick={() => setDating(r)} data-testid="client-file-create-session">
                    {t.createSession}
                  </Button>
                  <Button size="small" variant="outline" onClick={() => void keepAsFile(r)} data-testid="client-file-keep">
                    {t.keepAsFile}
                  </Button>
                </div>
              ) : null}
              {r.status === 'connection_lost' ? (
                <Button size="small" variant="outline" onClick={() => void retryRow(r.id)}>
                  {t.retry}
                </Button>
              ) : null}
              <button
                type="button"
                className={css.iconButton}
                aria-label={formatTemplate(busy ? t.cancelUpload : t.delete, { fileName: r.originalName })}
                onClick={() => void dropRow(r)}
              >
                <X size={16} aria-hidden="true" />
              </button>
            </li>
          );
        })}
        {server.map((f) => (
          <ServerFileRow key={f.id} file={f} onCheck={() => void checkServer(f, false)} onProcess={() => void checkServer(f, true)} onDelete={() => deleteServer(f)} />
        ))}
      </ul>
      <CreateSessionDialog
        row={dating}
        onClose={(discard) => {
          if (discard && dating?.intent === 'create_session') forget(dating.id);
          setDating(null);
        }}
        onCreate={(row, date) => {
          setDating(null);
          void createSession({ ...row, intent: 'create_session', sessionDate: date }, date);
        }}
      />
    </div>
  );
}

/** Minutes:seconds since a moment, ticking every second; null without one. */
function useElapsed(since: string | null): string | null {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!since) return;
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [since]);
  if (!since) return null;
  const start = Date.parse(since);
  if (Number.isNaN(start)) return null;
  const secs = Math.max(0, Math.floor((now - start) / 1000));
  return `${Math.floor(secs / 60)}:${String(secs % 60).padStart(2, '0')}`;
}

function ServerFileRow({ file, onCheck, onProcess, onDelete }: { file: ClientFileRow; onCheck: () => void; onProcess: () => void; onDelete: () => void }) {
  const { strings } = useLocale();
  const t = strings.clientPage.files;
  const family = familyOf(file.original_name, file.mime_type);
  const Icon = ICONS[family];
  const processing = FILE_PROCESSING.includes(file.status);
  const failed = file.status === 'failed' || file.status === 'failed_terminal';
  const label = failed ? t.failureReasons[storedFailure(file.failure_code)] : (t.statuses as Record<string, string>)[file.status] ?? file.status;
  const flags = (file.quality_flags ?? []).filter((q): q is (typeof QUALITY_FLAGS)[number] => (QUALITY_FLAGS as readonly string[]).includes(q));
  const estimate = Math.max(1, Math.min(60, Math.round((file.actual_size_bytes ?? 0) / 8000 / 60 / 35))) || 1;
  const name = file.original_name;
  const elapsed = useElapsed(file.status === 'awaiting_transcript' ? file.stt_submitted_at : null);
  return (
    <li className={css.row} data-testid="client-file" data-status={file.status} data-file-id={file.id}>
      {processing ? <span className="vt-spinner" aria-hidden="true" /> : <Icon size={20} aria-hidden="true" />}
      <div className={css.rowMain}>
        <span className={css.rowTitle}>{shortName(name)}</span>
        <span className={css.muted}>
          {label}
          {elapsed !== null ? ` · ${elapsed} · ${formatTemplate(t.estimate, { n: estimate })}` : ''}
        </span>
        {flags.length ? (
          <Tooltip>
            <TooltipTrigger asChild>
              <span className={css.review} data-tone="warning" tabIndex={0}>
                {t.qualityReview}
              </span>
            </TooltipTrigger>
            <TooltipContent>{flags.map((f) => t.qualityFlags[f]).join(', ')}</TooltipContent>
          </Tooltip>
        ) : null}
      </div>
      {file.status === 'uploading' ? (
        <button type="button" className={css.iconButton} aria-label={formatTemplate(t.checkAgain, { fileName: name })} onClick={onCheck}>
          <RotateCw size={16} aria-hidden="true" />
        </button>
      ) : null}
      {file.status === 'ready_for_processing' ? (
        <button type="button" className={css.iconButton} aria-label={formatTemplate(t.processAgain, { fileName: name })} onClick={onProcess}>
          <RotateCw size={16} aria-hidden="true" />
        </button>
      ) : null}
      <button type="button" className={css.iconButton} aria-label={formatTemplate(t.delete, { fileName: name })} onClick={onDelete} data-testid="client-file-delete">
        <Trash2 size={16} aria-hidden="true" />
      </button>
    </li>
  );
}

function CreateSessionDialog({ row, onClose, onCreate }: { row: LocalRow | null; onClose: (discard: boolean) => void; onCreate: (row: LocalRow, date: string) => void }) {
  const { strings } = useLocale();
  const t = strings.clientPage.files;
  const today = dayKey(Date.now());
  const [date, setDate] = useState(today);
  const [error, setError] = useState(false);
  useEffect(() => {
    setDate(row?.sessionDate && row.sessionDate <= today ? row.sessionDate : today);
    setError(false);
  }, [row, today]);
  return (
    <Dialog open={row !== null} onOpenChange={(o) => !o && onClose(false)}>
      <DialogContent data-testid="client-create-session-dialog">
        <form
          className={css.dialogBody}
          onSubmit={(e) => {
            e.preventDefault();
            if (!row) return;
            if (!date || date > today) {
              setError(true);
              return;
            }
            onCreate(row, date);
          }}
        >
          <DialogTitle>{t.createTitle}</DialogTitle>
          <DialogDescription>{t.createText}</DialogDescription>
          <Field label={t.sessionDate} error={error ? t.futureDate : undefined}>
            <FieldControl>
              <input type="date" value={date} max={today} onChange={(e) => setDate(e.target.value)} data-testid="client-session-date" />
            </FieldControl>
          </Field>
          <DialogActions>
            <Button variant="outline" onClick={() => onClose(true)}>
              {t.cancel}
            </Button>
            <Button type="submit" data-testid="client-create-session-confirm">
              {t.createSession}
            </Button>
          </DialogActions>
        </form>
      </DialogContent>
    </Dialog>
  );
}
