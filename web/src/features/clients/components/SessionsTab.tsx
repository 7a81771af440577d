// The Sessions tab: the client's recordings with their state, and what can be done to each.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { MoreHorizontal } from 'lucide-react';
import { useLocale } from '@/i18n/useLocale';
import { formatPlural, formatTemplate } from '@/i18n';
import { emit, isDesktopShell } from '@/desktop';
import { listDraftViews } from '@/features/recording';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { Field, FieldControl } from '@/ui/Field';
import type { ClientPageState } from '../lib/pageState';
import { clientPageCache } from '../lib/pageState';
import { sessionItems, type SessionItem } from '../lib/sessionItems';
import { DeferredActions } from '../lib/deferred';
import { changeClientTarget, MOVED_SHOWN_MS, removeAt, restoreAt } from '../lib/pageQuery';
import type { SessionRow } from '../api/pageData';
import css from './classes';

const PAGE = 10;

export interface SessionsTabProps {
  cloud: () => SupabaseClient | null;
  page: ClientPageState;
  query: Record<string, string | string[] | undefined>;
  navigate: (url: string) => void;
  replace: (url: string) => void;
  onUpload: () => void;
}

export function formatDay(iso: string, locale: string, now = new Date()): string {
  const d = new Date(iso.length === 10 ? `${iso}T12:00:00Z` : iso);
  if (Number.isNaN(d.getTime())) return '';
  const sameYear = d.getUTCFullYear() === now.getUTCFullYear();
  return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', ...(sameYear ? {} : { year: 'numeric' }), timeZone: 'UTC' }).format(d);
}

export function SessionsTab({ cloud, page, query, navigate, replace, onUpload }: SessionsTabProps) {
  const { strings, locale } = useLocale();
  const t = strings.clientPage.sessions;
  const data = page.data!;
  const clientId = data.client.id;
  const [shown, setShown] = useState(PAGE);
  const [moving, setMoving] = useState<string | null>(typeof query.moved === 'string' ? query.moved : null);
  const [renaming, setRenaming] = useState<SessionItem | null>(null);
  const [changing, setChanging] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<SessionItem | null>(null);
  const deferred = useRef(new DeferredActions());

  useEffect(() => {
    const d = deferred.current;
    return () => d.cancelAll();
  }, []);

  // A session just moved here shows as "moving" for a while; the address keeps only the tab.
  useEffect(() => {
    if (typeof query.moved !== 'string') return;
    setMoving(query.moved);
    replace(`/clients/${encodeURIComponent(clientId)}?tab=sessions`);
    const timer = setTimeout(() => setMoving(null), MOVED_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [query.moved, clientId, replace]);

  // A "change client after" link opens the picker for the session recorded since then.
  useEffect(() => {
    if (query.changeClientAfter === undefined) return;
    const target = changeClientTarget(query.changeClientAfter, data.sessions, Date.now());
    if (target) setChanging(target);
    replace(`/clients/${encodeURIComponent(clientId)}?tab=sessions`);
    // Only the parameter's arrival matters.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [query.changeClientAfter]);

  const items = useMemo(
    () => sessionItems(data.sessions, data.notes, data.transcripts, moving, { untitled: t.untitled, recording: t.recording }),
    [data.sessions, data.notes, data.transcripts, moving, t.untitled, t.recording],
  );

  const sb = cloud();
  const oldest = items.length ? items.reduce((a, b) => (a.date < b.date ? a : b)).date : null;

  const rename = async (item: SessionItem, raw: string) => {
    const title = raw.trim() || null;
    const before = data.sessions.find((s) => s.id === item.id)?.title ?? null;
    const put = (v: string | null) => page.update((d) => ({ ...d, sessions: d.sessions.map((s) => (s.id === item.id ? { ...s, title: v } : s)) }));
    put(title);
    const { error } = sb ? await sb.from('sessions').update({ title }).eq('id', item.id) : { error: new Error('no backend') };
    if (error) {
      put(before);
      showToast({ title: t.renameFailed, color: 'critical', actions: [{ label: t.retry, onClick: () => void rename(item, raw) }] });
    }
  };

  const remove = (item: SessionItem) => {
    const { index, item: row } = removeAt(data.sessions, item.id);
    if (!row) return;
    page.update((d) => ({ ...d, sessions: removeAt(d.sessions, item.id).list }));
    const restore = () => page.update((d) => ({ ...d, sessions: restoreAt(d.sessions, row, index) }));
    deferred.current.schedule(item.id, async () => {
      const r = sb ? await sb.functions.invoke('delete_session', { body: { session_id: item.id } }) : { error: new Error('no backend') };
      if (r.error) {
        restore();
        showToast({ title: t.deleteFailed, color: 'critical' });
      }
      page.reload();
    });
    showToast({
      key: `session-deleted-${item.id}`,
      title: t.deleted,
      durationMs: 6000,
      actions: [
        {
          label: strings.clientPage.header.undo,
          onClick: () => {
            if (deferred.current.cancel(item.id)) restore();
          },
        },
      ],
    });
  };

  const move = async (sessionId: string, target: { id: string; displayName: string }) => {
    setChanging(null);
    const { index, item: row } = removeAt(data.sessions, sessionId);
    if (!row) return;
    page.update((d) => ({ ...d, sessions: removeAt(d.sessions, sessionId).list }));
    clientPageCache.noteMoved(target.id, { ...row, client_id: target.id } as SessionRow);
    navigate(`/clients/${encodeURIComponent(target.id)}?tab=sessions&moved=${encodeURIComponent(sessionId)}`);
    const r = sb ? await sb.functions.invoke('move_session', { body: { session_id: sessionId, target_client_id: target.id } }) : { error: new Error('no backend') };
    if (r.error) {
      clientPageCache.forgetMoved(target.id, sessionId);
      clientPageCache.drop(clientId);
      page.update((d) => ({ ...d, sessions: restoreAt(d.sessions, row, index) }));
      showToast({ title: t.moveFailed, color: 'critical', actions: [{ label: t.retry, onClick: () => void move(sessionId, target) }] });
      return;
    }
    clientPageCache.drop(target.id);
    emit('vantor-sessions-changed', { clientId: target.id, sessionId }).catch(() => undefined);
    showToast({ title: formatTemplate(t.moved, { name: target.displayName }) });
  };

  const retry = async (item: SessionItem) => {
    if (!sb) return;
    // The program may still hold this session's recording, not yet sent: then the upload can start over.
    const drafts = isDesktopShell() ? await listDraftViews().catch(() => []) : [];
    const reopen = drafts.some((d) => d.session_id === item.id && d.session_therapist_id === page.userId && d.uploaded_at_ms === null);
    const { data: out, error } = await sb.functions.invoke('retry_session_processing', { body: { session_id: item.id, allow_upload_reopen: reopen } });
    if (error) {
      let code = '';
      const ctx = (error as { context?: unknown }).context;
      if (ctx instanceof Response) code = ((await ctx.clone().json().catch(() => ({}))) as { error?: string }).error ?? '';
      page.reload();
      if (code === 'audio_already_deleted') showToast({ title: t.audioDeleted, color: 'critical' });
      else showToast({ title: t.retryFailed, color: 'critical', actions: [{ label: t.retry, onClick: () => void retry(item) }] });
      return;
    }
    if ((out as { status?: string } | null)?.status !== 'uploading') await sb.functions.invoke('source_processing_router', { body: { session_id: item.id } });
    page.reload();
    showToast({ title: t.retryStarted });
  };

  if (items.length === 0) {
    return (
      <EmptyState
        data-testid="client-sessions-empty"
        title={t.emptyTitle}
        description={t.emptyText}
        action={
          <Button variant="outline" onClick={onUpload}>
            {t.uploadRecording}
          </Button>
        }
      />
    );
  }

  return (
    <div data-testid="client-sessions">
      <p className={css.muted}>{formatPlural(locale, items.length, t.since).replace('{since}', oldest ? formatDay(oldest, locale) : '')}</p>
      <ul className={css.list}>
        {items.slice(0, shown).map((item) => (
          <li key={item.id} className={css.row} data-testid="client-session" data-session-id={item.id}>
            <span className={css.number} aria-hidden="true">
              {item.position}
            </span>
            <div className={css.rowMain}>
              <button type="button" className={css.rowTitle} onClick={() => navigate(`/sessions/${encodeURIComponent(item.id)}`)}>
                {item.title}
              </button>
              <span className={css.muted}>
                {[item.durationMinutes ? formatTemplate(t.minutes, { count: item.durationMinutes }) : '', formatDay(item.date, locale)].filter(Boolean).join(' · ')}
              </span>
            </div>
            {item.processing ? (
              <span className={css.pill} data-tone={item.processing === 'error' ? 'critical' : undefined} data-testid="client-session-pill">
                {t.pills[item.processing]}
              </span>
            ) : null}
            {item.canRetry ? (
              <Button size="small" variant="outline" onClick={() => void retry(item)}>
                {t.retry}
              </Button>
            ) : null}
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <button type="button" className={css.iconButton} aria-label={t.menu} data-testid="client-session-menu">
                  <MoreHorizontal size={16} aria-hidden="true" />
                </button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem onSelect={() => setRenaming(item)}>{t.rename}</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => setChanging(item.id)}>{t.changeClient}</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => setDeleting(item)} data-testid="client-session-delete">
                  {t.delete}
                </DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          </li>
        ))}
      </ul>
      {items.length > shown ? (
        <Button variant="ghost" onClick={() => setShown((n) => n + PAGE)}>
          {t.showMore}
        </Button>
      ) : null}
      <RenameDialog item={renaming} onClose={() => setRenaming(null)} onSave={(item, v) => void rename(item, v)} />
      <ChangeClientDialog
        open={changing !== null}
        clients={data.clients.filter((c) => c.id !== clientId && !c.archivedAt)}
        onClose={() => setChanging(null)}
        onPick={(c) => changing && void move(changing, c)}
      />
      <AlertDialog open={deleting !== null} onOpenChange={(o) => !o && setDeleting(null)}>
        <AlertDialogContent data-testid="client-session-delete-dialog">
          <AlertDialogTitle>{t.deleteTitle}</AlertDialogTitle>
          <AlertDialogDescription>{t.deleteText}</AlertDialogDescription>
          <DialogActions>
            <AlertDialogCancel asChild>
              <Button variant="outline">{t.cancel}</Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button data-testid="client-session-delete-confirm" onClick={() => deleting && remove(deleting)}>
                {t.deleteConfirm}
              </Button>
            </AlertDialogAction>
          </DialogActions>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}

function RenameDialog({ item, onClose, onSave }: { item: SessionItem | null; onClose: () => void; onSave: (item: SessionItem, value: string) => void }) {
  const { strings } = useLocale();
  const t = strings.clientPage.sessions;
  const [value, setValue] = useState('');
  useEffect(() => setValue(item?.title ?? ''), [item]);
  return (
    <Dialog open={item !== null} onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <form
          className={css.dialogBody}
          onSubmit={(e) => {
            e.preventDefault();
            if (item) onSave(item, value);
            onClose();
          }}
        >
          <DialogTitle>{t.renameTitle}</DialogTitle>
          <DialogDescription>{t.renameText}</DialogDescription>
          <Field label={t.renameField}>
            <FieldControl>
              <input value={value} onChange={(e) => setValue(e.target.value)} autoFocus />
            </FieldControl>
          </Field>
          <DialogActions>
            <Button variant="outline" onClick={onClose}>
              {t.cancel}
            </Button>
            <Button type="submit">{t.save}</Button>
          </DialogActions>
        </form>
      </DialogContent>
    </Dialog>
  );
}

function ChangeClientDialog({
  open,
  clients,
  onClose,
  onPick,
}: {
  open: boolean;
  clients: { id: string; displayName: string }[];
  onClose: () => void;
  onPick: (c: { id: string; displayName: string }) => void;
}) {
  const { strings } = useLocale();
  const t = strings.clientPage.sessions;
  const [q, setQ] = useState('');
  const shownClients = clients.filter((c) => c.displayName.toLowerCase().includes(q.trim().toLowerCase()));
  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent data-testid="client-change-dialog">
        <div className={css.dialogBody}>
          <DialogTitle>{t.changeTitle}</DialogTitle>
          <input className={css.search} placeholder={t.changeSearch} aria-label={t.changeSearch} value={q} onChange={(e) => setQ(e.target.value)} autoFocus />
          {shownClients.length === 0 ? (
            <p className={css.muted}>{t.changeEmpty}</p>
          ) : (
            <ul className={css.dialogList}>
              {shownClients.map((c) => (
                <li key={c.id}>
                  <button type="button" className={css.pick} onClick={() => onPick(c)}>
                    {c.displayName}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
