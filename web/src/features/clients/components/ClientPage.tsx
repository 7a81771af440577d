// The workspace of one client: header, therapist notes and the four tabs, kept current by polls.
import { useCallback, useEffect, useMemo, useRef, useState, type DragEvent, type ReactNode } from 'react';
import Head from 'next/head';
import type { SupabaseClient } from '@supabase/supabase-js';
import { Archive, ArchiveRestore, Mic, Pencil } from 'lucide-react';
import { useLocale } from '@/i18n/useLocale';
import { formatTemplate } from '@/i18n';
import { useFlagOn } from '@/analytics/flags';
import { isDesktopShell, listen } from '@/desktop';
import { startErrorMessage, startRecording, type BrowserRoad } from '@/features/recording';
import { loadOpenerPlugin } from '@/desktop/plugins';
import { showToast } from '@/lib/toast';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/ui/Tabs';
import { useClientPageData, clientPageCache } from '../lib/pageState';
import { tabFrom, type ClientTab } from '../lib/pageQuery';
import { FILE_PROCESSING, PORTRAIT_POLL_BUDGET_MS, PROCESSING_POLL_BUDGET_MS, SESSION_PROCESSING, startPoll } from '../lib/poll';
import { chipAction } from '../lib/contactLinks';
import { announceClientsChanged, onClientsChangedHere } from '../lib/clientsChanged';
import { isFileDrag } from '../files/dropping';
import { SessionsTab } from './SessionsTab';
import { PortraitTab } from './PortraitTab';
import { FilesTab, type FilesInbox } from './FilesTab';
import { TestsTab } from './TestsTab';
import { NotesCard } from './NotesCard';
import { EditClientDialog, type EditFocus } from './EditClientDialog';
import css from './classes';
import { useAssistantScreen } from '@/features/assistant';

export interface ClientPageProps {
  cloud: () => SupabaseClient | null;
  clientId: string | null;
  query: Record<string, string | string[] | undefined>;
  /** Opens another address of the app (a new history entry). */
  navigate: (url: string) => void;
  /** Replaces the address without a new history entry or a reload. */
  replace: (url: string) => void;
  /** Recording in this tab outside the program, and the dialogs it asks through; the page hands them in. */
  browserRoad?: BrowserRoad;
  browserDialogs?: ReactNode;
}

export function ClientPage({ cloud, clientId, query, navigate, replace, browserRoad, browserDialogs }: ClientPageProps) {
  const { strings, locale } = useLocale();
  const t = strings.clientPage;
  const testsOn = useFlagOn('vantor-client-tests');
  // Outside the program a recording runs in this tab, and only with the browser-recording flag on.
  const browserRecordingOn = useFlagOn('vantor-browser-recording');
  const desktop = isDesktopShell();
  const page = useClientPageData(cloud, clientId);
  const { data, status, reload } = page;
  useAssistantScreen('client', data ? { kind: 'client', clientId: data.client.id, clientName: data.client.display_name ?? '' } : null);
  const tab = tabFrom(query.tab, testsOn);
  const [dragDepth, setDragDepth] = useState(0);
  const inbox = useRef<FilesInbox | null>(null);
  const [dropped, setDropped] = useState<File[]>([]);
  const [editing, setEditing] = useState<EditFocus | null>(null);

  const setTab = useCallback(
    (next: string) => {
      if (!clientId) return;
      replace(`/clients/${encodeURIComponent(clientId)}?tab=${next}`);
    },
    [clientId, replace],
  );

  // Processing poll: statuses written in place; a row that left processing reloads the page.
  const processing = useMemo(() => {
    if (!data) return { files: [] as string[], sessions: [] as string[] };
    return {
      files: data.files.filter((f) => FILE_PROCESSING.includes(f.status)).map((f) => f.id),
      sessions: data.sessions.filter((s) => SESSION_PROCESSING.includes(s.status)).map((s) => s.id),
    };
  }, [data]);
  const processingKey = `${processing.files.join(',')}|${processing.sessions.join(',')}`;
  useEffect(() => {
    const sb = cloud();
    if (!sb || !clientId || processingKey === '|') return;
    const { files, sessions } = processing;
    return startPoll(async () => {
      const [f, s] = await Promise.all([
        files.length ? sb.from('client_files').select('id, status, failure_code').in('id', files) : Promise.resolve({ data: [], error: null }),
        sessions.length ? sb.from('sessions').select('id, status').in('id', sessions) : Promise.resolve({ data: [], error: null }),
      ]);
      if (f.error || s.error) return true;
      const fr = (f.data ?? []) as { id: string; status: string; failure_code: string | null }[];
      const sr = (s.data ?? []) as { id: string; status: string }[];
      const left = fr.length < files.length || sr.length < sessions.length || fr.some((r) => !FILE_PROCESSING.includes(r.status)) || sr.some((r) => !SESSION_PROCESSING.includes(r.status));
      if (left) {
        reload();
        return false;
      }
      page.update((d) => ({
        ...d,
        files: d.files.map((x) => {
          const r = fr.find((y) => y.id === x.id);
          return r && (r.status !== x.status || r.failure_code !== x.failure_code) ? { ...x, status: r.status, failure_code: r.failure_code } : x;
        }),
        sessions: d.sessions.map((x) => {
          const r = sr.find((y) => y.id === x.id);
          return r && r.status !== x.status ? { ...x, status: r.status } : x;
        }),
      }));
      return true;
    }, PROCESSING_POLL_BUDGET_MS);
    // The key names exactly the rows being polled.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [cloud, clientId, processingKey, reload]);

  // Portrait update poll: while the service marks the portrait as generating or dirty.
  const portraitBusy = !!(data?.client.overview_generation_started_at || data?.client.overview_dirty_at);
  useEffect(() => {
    const sb = cloud();
    if (!sb || !clientId || !portraitBusy) return;
    return startPoll(async () => {
      const { data: row, error } = await sb.from('clients').select('overview_dirty_at, overview_generation_started_at').eq('id', clientId).maybeSingle();
      if (error || !row) return true;
      const r = row as { overview_dirty_at: string | null; overview_generation_started_at: string | null };
      if (r.overview_dirty_at || r.overview_generation_started_at) return true;
      reload();
      return false;
    }, PORTRAIT_POLL_BUDGET_MS);
  }, [cloud, clientId, portraitBusy, reload]);

  // Change events from the program and from this window.
  useEffect(() => {
    const offs = [
      listen<{ clientId?: string }>('vantor-sessions-changed', (p) => {
        if (p?.clientId === clientId) reload();
      }),
      listen('vantor-clients-changed', () => {
        clientPageCache.clear();
        reload();
      }),
      listen('vantor-methodologies-changed', () => {
        clientPageCache.clear();
        reload();
      }),
    ];
    offs.push(
      onClientsChangedHere(() => {
        clientPageCache.clear();
        reload();
      }),
    );
    return () => offs.forEach((o) => o());
  }, [clientId, reload]);

  const start = useCallback(async () => {
    if (!data) return;
    const client = { id: data.client.id, label: data.client.display_name ?? '', avatar: data.client.avatarUrl ?? '' };
    try {
      await startRecording(client, data.client.is_demo ? 'demo' : 'real', 'client_page', { browserRoad });
      navigate('/active-session');
    } catch (e) {
      const message = startErrorMessage(e, strings);
      if (message) showToast({ title: message, color: 'critical', actions: [{ label: t.sessions.retry, onClick: () => void start() }] });
    }
  }, [data, navigate, strings, t.sessions.retry, browserRoad]);

  // Ctrl/Cmd+Shift+R starts a session with this client, unless a dialog is open or the key repeats.
  useEffect(() => {
    if (!isDesktopShell()) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.repeat || !e.shiftKey || !(e.ctrlKey || e.metaKey) || e.key.toLowerCase() !== 'r') return;
      if (document.querySelector('[role="dialog"], [role="alertdialog"]')) return;
      e.preventDefault();
      void start();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [start]);

  const onDragEnter = (e: DragEvent) => {
    if (!isFileDrag(e.dataTransfer)) return;
    e.preventDefault();
    setDragDepth((n) => n + 1);
  };
  const onDragLeave = (e: DragEvent) => {
    if (!isFileDrag(e.dataTransfer)) return;
    setDragDepth((n) => Math.max(0, n - 1));
  };
  const onDrop = (e: DragEvent) => {
    if (!isFileDrag(e.dataTransfer)) return;
    e.preventDefault();
    setDragDepth(0);
    const files = Array.from(e.dataTransfer.files ?? []);
    if (files.length === 0) return;
    if (inbox.current) inbox.current.add(files);
    else setDropped((d) => [...d, ...files]);
    setTab('files');
  };

  if (!clientId || status !== 'ready' || !data) {
    return (
      <div className={css.page} data-testid="client-page" data-status={status}>
        {status === 'loading' ? (
          <div data-testid="client-loading">
            <Skeleton style={{ height: 36, width: 240 }} />
            <Skeleton style={{ height: 200, marginTop: 16 }} />
          </div>
        ) : (
          <p className={css.state} role="status" data-testid="client-state">
            {status === 'unconfigured'
              ? t.states.setupRequired
              : status === 'idle'
                ? t.states.signIn
                : status === 'profile_missing'
                  ? t.states.profileMissing
                  : status === 'missing'
                    ? t.states.missing
                    : t.states.error}
          </p>
        )}
      </div>
    );
  }

  const client = data.client;
  const name = client.display_name ?? '';
  const archived = !!client.archived_at;

  const setArchived = async (on: boolean) => {
    const sb = cloud();
    if (!sb) return;
    const at = on ? new Date().toISOString() : null;
    page.update((d) => ({ ...d, client: { ...d.client, archived_at: at } }));
    const { error } = await sb.from('clients').update({ archived_at: at }).eq('id', client.id);
    if (error) {
      page.update((d) => ({ ...d, client: { ...d.client, archived_at: on ? null : client.archived_at } }));
      showToast({ title: t.header.saveFailed, color: 'critical' });
      return;
    }
    clientPageCache.clear();
    announceClientsChanged();
    showToast({
      title: on ? t.header.archivedToast : t.header.restoredToast,
      actions: on ? [{ label: t.header.undo, onClick: () => void setArchived(false) }] : [],
    });
    if (on) {
      const next = data.clients.find((c) => c.id !== client.id);
      navigate(next ? `/clients/${encodeURIComponent(next.id)}` : '/');
    }
  };

  const openChip = async (url: string, number?: string) => {
    if (number && isDesktopShell()) {
      // The program's opener has no dialler: the number goes to the clipboard instead.
      await navigator.clipboard?.writeText(number).catch(() => undefined);
      showToast({ title: t.header.copiedNumber });
      return;
    }
    const opener = await loadOpenerPlugin();
    if (opener && !number) await opener.openUrl(url).catch(() => undefined);
    else window.open(url, '_blank', 'noopener,noreferrer');
  };

  return (
    <div
      className={css.page}
      data-testid="client-page"
      data-status={status}
      onDragEnter={onDragEnter}
      onDragOver={(e) => isFileDrag(e.dataTransfer) && e.preventDefault()}
      onDragLeave={onDragLeave}
      onDrop={onDrop}
    >
      <Head>
        <title>{formatTemplate(t.metaTitle, { clientName: name })}</title>
      </Head>
      <header className={css.header}>
        <Avatar name={name} colorKey={client.id} size={36} picture={client.avatarUrl} />
        <div className={css.headerMain}>
          <h1 className={css.heading}>
            <button type="button" className={css.name} data-testid="client-name" onClick={() => setEditing('name')}>
              {name}
            </button>
          </h1>
          {archived ? <span className={css.badge}>{t.header.archived}</span> : null}
          {data.contacts.length ? (
            <div className={css.chips} aria-label={t.header.contacts}>
              {data.contacts.map((c) => {
                const a = chipAction(c);
                const label = c.value;
                if (a.kind === 'none') return <span key={c.id} className={css.chip}>{label}</span>;
                return (
                  <button key={c.id} type="button" className={css.chip} data-contact={c.type} onClick={() => void openChip(a.url, a.kind === 'dial' ? a.number : undefined)}>
                    {label}
                  </button>
                );
              })}
            </div>
          ) : null}
          {client.manual_pattern_notes ? (
            <button type="button" className={css.clientNote} onClick={() => setEditing('notes')}>
              {client.manual_pattern_notes}
            </button>
          ) : null}
        </div>
        <div className={css.headerActions}>
          {(desktop || browserRecordingOn) && !archived ? (
            <Button size="small" onClick={() => void start()} title={t.header.startShortcut} data-testid="client-start-session">
              <Mic size={16} aria-hidden="true" /> {t.header.startSession}
            </Button>
          ) : null}
          <Button variant="ghost" size="small" aria-label={t.header.edit} title={t.header.edit} onClick={() => setEditing('name')} data-testid="client-edit">
            <Pencil size={16} aria-hidden="true" />
          </Button>
          {archived ? (
            <Button variant="outline" size="small" data-testid="client-restore" onClick={() => void setArchived(false)}>
              <ArchiveRestore size={16} aria-hidden="true" /> {t.header.restore}
            </Button>
          ) : (
            <Button variant="outline" size="small" data-testid="client-archive" onClick={() => void setArchived(true)}>
              <Archive size={16} aria-hidden="true" /> {t.header.archive}
            </Button>
          )}
        </div>
      </header>
      <NotesCard cloud={cloud} clientId={client.id} locale={locale} />
      <Tabs value={tab} onValueChange={setTab}>
        <TabsList aria-label={name}>
          {(['sessions', 'overview', 'tests', 'files'] as ClientTab[])
            .filter((k) => k !== 'tests' || testsOn)
            .map((k) => (
              <TabsTrigger key={k} value={k} data-testid={`client-tab-${k}`}>
                {t.tabs[k]}
              </TabsTrigger>
            ))}
        </TabsList>
        <TabsContent value="sessions">
          <SessionsTab cloud={cloud} page={page} query={query} navigate={navigate} replace={replace} onUpload={() => setTab('files')} />
        </TabsContent>
        <TabsContent value="overview">
          <PortraitTab cloud={cloud} page={page} />
        </TabsContent>
        {testsOn ? (
          <TabsContent value="tests">
            <TestsTab cloud={cloud} data={data} resultId={typeof query.result === 'string' ? query.result : null} />
          </TabsContent>
        ) : null}
        <TabsContent value="files" forceMount className={tab === 'files' ? undefined : css.hidden}>
          <FilesTab
            cloud={cloud}
            page={page}
            inboxRef={inbox}
            initial={dropped}
            onInitialTaken={() => setDropped([])}
          />
        </TabsContent>
      </Tabs>
      <EditClientDialog cloud={cloud} data={data} focus={editing} onClose={() => setEditing(null)} onSaved={() => reload()} />
      {!desktop && browserRecordingOn ? browserDialogs : null}
      {dragDepth > 0 ? (
        <div className={css.dropOverlay} data-testid="client-drop-overlay">
          {t.files.dropHere}
        </div>
      ) : null}
    </div>
  );
}
