// The signed-in main window: sidebar (start, navigation, clients, account menu), one content view,
// the palette, the client dialog and the recording gate. Its view state lives in the address.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useRouter } from 'next/router';
import { CalendarDays, LineChart, Mic, Search } from 'lucide-react';
import { Button } from '@/ui/Button';
import { Avatar } from '@/ui/Avatar';
import { EmptyState } from '@/ui/EmptyState';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { DialogActions } from '@/ui/Dialog';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { showToast } from '@/lib/toast';
import { applyTheme, storeTheme, syncDesktopTheme, useColorMode, type Theme } from '@/lib/theme';
import { cn } from '@/lib/classNames';
import { isDesktopShell, isMainWindow } from '@/desktop';
import { PAGE_MENU_EVENT, type MenuAction } from '@/desktop/menu';
import { track } from '@/analytics';
import { useFlagOn } from '@/analytics/flags';
import { FirstRunUploadDialog, importSessionFile, openHistoryImport, readSessionStatus, setSessionDate, type FirstRunDeps } from '@/features/audioImport';
import { formatTemplate, type Locale, type Strings } from '@/i18n';
import type { AccountState, AccountStore, ClientView } from '@/features/account';
import { toClientView } from '@/features/account';
import { missingPermission, prefetchClientPageData } from '@/features/clients';
import { canRecordHere, startErrorMessage, startRecording } from '@/features/recording';
import { HandoffDialogs, RecordingModeDialog, UnsentRecordings, browserRoad } from '@/features/browserRecording';
import type { PaletteGroup } from '@/features/commandPalette';
import { INITIAL_VIEW, effectiveNav, parseQuery, writeQuery, type Nav, type SettingsSection, type ViewState } from '../lib/viewState';
import { shortcutFor, shortcutLabel } from '../lib/shortcuts';
import { findDuplicate } from '../lib/duplicates';
import { ClientsSidebar, type AddAnswer } from './ClientsSidebar';
import { ClientDialog } from './ClientDialog';
import { HomeView } from './HomeView';
import { ArchivedClients } from './ArchivedClients';
import { Palette } from './Palette';
import { RecordingGate, type MissingKind } from './RecordingGate';
import { FirstRunWelcome } from './FirstRunWelcome';
import { useAssistantScreen } from '@/features/assistant';
import { AutostartNudge, type AutostartNudgeDeps } from './AutostartNudge';
import { QuickStart, appointmentClient } from '../lib/quickStart';
import { MobileTabBar, useNarrow } from './MobileTabBar';
import { activeTab, mobileTabs, viewForTab } from '../lib/mobileTabs';
import { invoke, invokeOr } from '@/desktop';
import { flagOn } from '@/analytics/flags';
import { getSupabaseClient } from '@/cloud/client';
import { deviceTimeZone, expand, loadSchedule, nowMinute, recordingTargetHandoff, sectionOn, todayKey } from '@/features/schedule';
import { RecordingPicker } from '@/features/recording';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { inTextField, isMac } from '@/lib/keys';
import { Frame } from '@/features/frame';
import { PermissionBanner, PermissionStore } from '@/features/permissions';

/** A command another view adds to the palette while it is shown. */
export interface HostCommand {
  id: string;
  label: string;
  shortcut: string | null;
  run: () => void;
}

/** What the shell hands the schedule view: the sessions and the shell's own actions. */
export interface ScheduleHost {
  sessions: Array<{ id: string; clientId: string; dateKey: string }>;
  createForClientId: string | null;
  /** Counts the arrivals that asked for the schedule's settings; each new count opens them. */
  openSettings: number;
  registerCommands: (commands: HostCommand[]) => () => void;
  onStartSession: (clientId: string) => void;
  onOpenClient: (clientId: string) => void;
  onOpenSession: (sessionId: string) => void;
  onAddClient: (done: (c: { id: string; name: string; avatarUrl: string | null }) => void) => void;
}

export interface WorkspaceProps {
  strings: Strings;
  locale: Locale;
  store: AccountStore;
  account: AccountState;
  profile: Record<string, unknown> | null;
  therapistName: string;
  onSignOut: () => void;
  /** Views that other parts of the window provide; a missing one shows its placeholder. */
  scheduleView?: (host: ScheduleHost) => ReactNode;
  /** Pending appointments and booking requests, shown on the schedule's nav item. */
  scheduleBadge?: number;
  insightsView?: (host: { openSettings: (section: SettingsSection) => void }) => ReactNode;
  /** The settings frame; it gets the section, how to change it, the way back and the archived-clients list. */
  settingsView?: (frame: SettingsFrame) => ReactNode;
  /** The upload flow for a session file; without it the upload entries are hidden. */
  uploadOverlay?: (props: { open: boolean; onClose: () => void; clients: ClientView[] }) => ReactNode;
  paletteGroups?: PaletteGroup[];
  /** Background announcements of the shell (payouts); told whether the first-run welcome shows. */
  announcer?: (host: { welcomeShown: boolean; openSettings: (section: SettingsSection) => void }) => ReactNode;
}

export interface SettingsFrame {
  section: SettingsSection;
  onSection: (section: SettingsSection) => void;
  onBack: () => void;
  archived: ReactNode;
}

const TOAST_MS = 6000;

export function Workspace(props: WorkspaceProps) {
  const { strings, locale, store, account, profile } = props;
  const router = useRouter();
  const desktop = isDesktopShell();
  const [view, setView] = useState<ViewState>(INITIAL_VIEW);
  // The permission statuses the banner reads; checked again whenever the window comes back.
  const [permissions] = useState(() => new PermissionStore());
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [dialog, setDialog] = useState<{ editing: ClientView | null; name: string } | null>(null);
  const [uploadOpen, setUploadOpen] = useState(false);
  const [gate, setGate] = useState<{ missing: { kind: MissingKind; status: string }; clientId: string } | null>(null);
  const [archiveAsk, setArchiveAsk] = useState<ClientView | null>(null);
  const [addOpen, setAddOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [modHeld, setModHeld] = useState(false);
  const [welcomeDismissed, setWelcomeDismissed] = useState(false);
  const [recordAfterCreate, setRecordAfterCreate] = useState(false);
  // The first-run upload: its file, the client it made (hidden once cancelled) and the name being typed.
  const [firstUpload, setFirstUpload] = useState<{ file: File; fallbackName: string; run: number } | null>(null);
  const [typedName, setTypedName] = useState<{ clientId: string; name: string } | null>(null);
  const [discarding, setDiscarding] = useState<string | null>(null);
  const [scheduleCommands, setScheduleCommands] = useState<HostCommand[]>([]);
  const [newFor, setNewFor] = useState<string | null>(null);
  const [settingsAsks, setSettingsAsks] = useState(0);
  /** The schedule editor waiting for the client being added in the client dialog. */
  const addDone = useRef<((c: { id: string; name: string; avatarUrl: string | null }) => void) | null>(null);
  const importHistoryOn = useFlagOn('vantor-import-history');
  useAssistantScreen('home', null);
  const floatingNav = useFlagOn('vantor-mobile-floating-nav');
  const narrow = useNarrow(!isDesktopShell());
  const askOn = useFlagOn('vantor-ask');
  const browserRecordingOn = useFlagOn('vantor-browser-recording');
  const autostartDeps = useMemo<AutostartNudgeDeps>(
    () => ({
      meetingDetectionOn: async () => (await invokeOr<unknown>('get_meeting_detection_enabled', undefined, false)) === true,
      autostartOn: async () => (await invoke<unknown>('plugin:autostart|is_enabled')) === true,
      enableAutostart: async () => {
        await invoke('plugin:autostart|enable');
      },
      track,
      log: (line) => console.warn(line),
    }),
    [],
  );
  const searchRef = useRef<HTMLButtonElement>(null);
  const lastQuery = useRef<string | null>(null);
  const scheduleEnabled = profile != null && sectionOn(profile.schedule_section_enabled);
  const siteVisible = profile?.site_section_enabled === true;

  const clients = useMemo(
    () =>
      account.clients
        .filter((r) => r.id !== discarding)
        .map((r) => toClientView(typedName?.clientId === r.id && typedName.name.trim() ? { ...r, display_name: typedName.name.trim() } : r, account.contacts[r.id] ?? [], account.avatarUrls[r.id])),
    [account.clients, account.contacts, account.avatarUrls, discarding, typedName],
  );
  const archived = useMemo(
    () => account.archived.map((r) => toClientView(r, account.contacts[r.id] ?? [], account.avatarUrls[r.id])),
    [account.archived, account.contacts, account.avatarUrls],
  );
  const real = clients.filter((c) => !c.isDemo);
  const scheduleSessions = useMemo(
    () => account.sessions.flatMap((s) => (s.clientId ? [{ id: s.id, clientId: s.clientId, dateKey: s.sessionDate.slice(0, 10) }] : [])),
    [account.sessions],
  );
  // The schedule's palette commands, replaced while it is shown and dropped when it goes.
  const registerCommands = useCallback((commands: HostCommand[]) => {
    setScheduleCommands(commands);
    return () => setScheduleCommands((now) => (now === commands ? [] : now));
  }, []);
  const example = clients.find((c) => c.isDemo) ?? null;

  // Opening one overlay closes the others.
  const exclusive = useCallback((which: 'palette' | 'dialog' | 'upload' | 'settings') => {
    if (which !== 'palette') setPaletteOpen(false);
    if (which !== 'dialog') {
      setDialog(null);
      addDone.current = null;
    }
    if (which !== 'upload') setUploadOpen(false);
    setPickerOpen(false);
    setGate(null);
  }, []);

  // Arrival and Back: the address says which view shows and which dialog opens.
  const arrived = useRef<ViewState | null>(null);
  useEffect(() => {
    if (!router.isReady) return;
    const search = typeof window === 'undefined' ? '' : window.location.search;
    if (search === lastQuery.current) return;
    lastQuery.current = search;
    const arrival = parseQuery(new URLSearchParams(search));
    arrived.current = arrival.state;
    setView(arrival.state);
    setNewFor(arrival.newFor);
    if (arrival.scheduleSettings) setSettingsAsks((n) => n + 1);
    if (arrival.addClient !== null) {
      exclusive('dialog');
      setDialog({ editing: null, name: arrival.addClient });
    } else if (arrival.upload && props.uploadOverlay) {
      exclusive('upload');
      setUploadOpen(true);
    }
  }, [router.isReady, router.asPath, exclusive, props.uploadOverlay]);

  // Every change of the view is written back in place — only once the arrival has been read:
  // before that the view is the initial one, and writing it would replace the address it came with.
  const shownNav = effectiveNav(view.nav, scheduleEnabled);
  useEffect(() => {
    if (typeof window === 'undefined' || router.pathname !== '/' || !router.isReady) return;
    // The pass that read the arrival still holds the view from before it.
    if (arrived.current) {
      const stale = arrived.current !== view;
      arrived.current = null;
      if (stale) return;
    }
    const state = { ...view, nav: shownNav };
    const next = writeQuery(new URLSearchParams(window.location.search), state).toString();
    const current = window.location.search.replace(/^\?/, '');
    if (next === current) return;
    const url = `/${next ? `?${next}` : ''}`;
    lastQuery.current = next ? `?${next}` : '';
    const prior = (window.history.state ?? {}) as Record<string, unknown>;
    window.history.replaceState({ ...prior, url, as: url }, '', url);
  }, [view, shownNav, router.pathname, router.isReady]);

  const goNav = (nav: Nav) => {
    setPaletteOpen(false);
    setView((v) => ({ ...v, view: 'sessions', nav, mobileClients: false }));
  };
  const goSettings = (section: SettingsSection) => {
    exclusive('settings');
    setView((v) => ({ ...v, view: 'settings', section }));
  };
  const openClient = (id: string) => void router.push(`/clients/${id}`);
  const openAdd = (name: string) => {
    exclusive('dialog');
    setDialog({ editing: null, name });
  };
  const openEdit = (id: string) => {
    const c = clients.find((x) => x.id === id) ?? archived.find((x) => x.id === id);
    if (!c) return;
    exclusive('dialog');
    setDialog({ editing: c, name: c.displayName });
  };
  const openUpload = () => {
    if (!props.uploadOverlay) return;
    exclusive('upload');
    setUploadOpen(true);
  };
  const setTheme = (theme: Theme) => {
    storeTheme(theme);
    const dark = applyTheme(theme);
    if (isMainWindow()) syncDesktopTheme(dark, theme !== 'system');
  };

  const critical = (message: string, retry?: () => void) =>
    showToast({ key: retry ? `screen-toast-${Date.now()}` : 'screen-toast', message, color: 'critical', durationMs: TOAST_MS, actions: retry ? [{ label: strings.main.clients.retry, onClick: retry }] : undefined });

  // Recording entry: the permission gate first, then the start and the active session page.
  const startFor = async (clientId: string, known?: Pick<ClientView, 'id' | 'displayName' | 'isDemo' | 'avatarSrc'>) => {
    const c = clients.find((x) => x.id === clientId) ?? known;
    if (!c) return;
    const missing = await missingPermission();
    if (missing) {
      track('record_blocked_missing_permission', { kind: missing.kind, surface: 'main' });
      setGate({ missing: missing as { kind: MissingKind; status: string }, clientId });
      return;
    }
    try {
      await startRecording({ id: c.id, label: c.displayName, avatar: c.avatarSrc ?? '' }, c.isDemo ? 'demo' : 'real', 'main', { browserRoad });
      void router.push('/active-session');
    } catch (e) {
      const msg = startErrorMessage(e, strings);
      if (msg) critical(msg, () => void startFor(clientId));
    }
  };

  // A quick start without a known client records first; the client is chosen afterwards.
  const startWithoutClient = async () => {
    const missing = await missingPermission();
    if (missing) {
      track('record_blocked_missing_permission', { kind: missing.kind, surface: 'main' });
      return;
    }
    try {
      await startRecording(null, 'real', 'main', { browserRoad });
      void router.push('/active-session');
    } catch (e) {
      const msg = startErrorMessage(e, strings);
      if (msg) critical(msg, () => void startWithoutClient());
    }
  };
  const storeRef = useRef(store);
  storeRef.current = store;
  const startForRef = useRef(startFor);
  startForRef.current = startFor;
  const startWithoutRef = useRef(startWithoutClient);
  startWithoutRef.current = startWithoutClient;
  const quickStart = useMemo(
    () =>
      new QuickStart({
        findClient: async () => {
          const sb = getSupabaseClient();
          const uid = storeRef.current.get().userId;
          if (!sb || !uid || !flagOn('vantor-schedule')) return null;
          const { data } = await loadSchedule(sb, uid);
          const ms = Date.now();
          const day = todayKey(ms, deviceTimeZone());
          return appointmentClient(expand(data, day, day), nowMinute(ms, deviceTimeZone()));
        },
        start: (id) => {
          if (!id) return startWithoutRef.current();
          // The active session page tells the therapist which client quick start chose by itself.
          recordingTargetHandoff.remember(id);
          return startForRef.current(id);
        },
      }),
    [],
  );
  // The start-session button: at once with the quick start, else the client picker.
  const pressStart = () => {
    if (isDesktopShell() && flagOn('vantor-quick-start')) {
      void quickStart.press();
      return;
    }
    exclusive('dialog');
    setPickerOpen(true);
  };

  const restore = async (c: ClientView) => {
    const r = await store.restoreClient(c.id);
    if (!r.ok) return critical(r.message, () => void restore(c));
    showToast({
      key: `restore-${c.id}`,
      message: strings.main.clients.restoredToast(c.displayName),
      durationMs: TOAST_MS,
      actions: [{ label: strings.main.clients.undo, onClick: () => void archiveNow(c) }],
    });
  };
  const archiveNow = async (c: ClientView) => {
    const r = await store.archiveClient(c.id);
    if (!r.ok) return critical(r.message, () => void archiveNow(c));
    if (c.isDemo) return showToast({ key: 'screen-toast', message: r.message, durationMs: TOAST_MS });
    showToast({
      key: `archive-${c.id}`,
      message: strings.main.clients.archivedToast(c.displayName),
      durationMs: TOAST_MS,
      actions: [{ label: strings.main.clients.restore, onClick: () => void restore(c) }],
    });
  };
  const askArchive = (id: string) => {
    const c = clients.find((x) => x.id === id);
    if (!c) return;
    if (c.isDemo) void archiveNow(c);
    else setArchiveAsk(c);
  };

  const createByName = async (name: string, force: boolean): Promise<AddAnswer> => {
    if (!force) {
      const match = findDuplicate(name, null, clients, archived);
      if (match) return { status: 'duplicate', match };
    }
    const r = await store.createClient({ displayName: name }, { surface: 'sidebar_inline', stay: true });
    return r.ok ? { status: 'created' } : { status: 'error', message: r.message };
  };

  // App menu: settings open at the account; a revealed window starts without the welcome.
  useEffect(() => {
    const onAction = (e: Event) => {
      const a = (e as CustomEvent<MenuAction>).detail;
      if (a.action === 'open_settings') goSettings('account');
      if (a.action === 'main_revealed') setWelcomeDismissed(true);
    };
    window.addEventListener(PAGE_MENU_EVENT, onAction);
    return () => window.removeEventListener(PAGE_MENU_EVENT, onAction);
    // goSettings only sets state.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The keyboard layer of the window.
  const overlayOpen = paletteOpen || dialog !== null || uploadOpen || pickerOpen || gate !== null || archiveAsk !== null;
  useEffect(() => {
    const mac = isMac();
    const onKey = (e: KeyboardEvent) => {
      setModHeld(desktop ? (mac ? e.metaKey : e.ctrlKey) : e.altKey);
      const cmd = shortcutFor(e, { mac, desktop, inTextField: inTextField(document.activeElement), overlayOpen: overlayOpen || view.view === 'settings', scheduleEnabled, realClients: real.length });
      if (!cmd) return;
      if (cmd.kind === 'palette') {
        e.preventDefault();
        if (!paletteOpen) exclusive('palette');
        setPaletteOpen((o) => !o);
      } else if (cmd.kind === 'settings') {
        e.preventDefault();
        goSettings('account');
      } else if (cmd.kind === 'schedule' || cmd.kind === 'insights') {
        e.preventDefault();
        goNav(cmd.kind);
      } else if (cmd.kind === 'addClient') {
        e.preventDefault();
        setAddOpen(true);
      } else if (cmd.kind === 'client') {
        e.preventDefault();
        openClient(real[cmd.index].id);
      }
    };
    const onUp = (e: KeyboardEvent) => setModHeld(desktop ? (mac ? e.metaKey : e.ctrlKey) : e.altKey);
    const off = () => setModHeld(false);
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onUp);
    window.addEventListener('blur', off);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('keyup', onUp);
      window.removeEventListener('blur', off);
    };
    // Rebuilt whenever what the keys act on changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [overlayOpen, paletteOpen, view.view, scheduleEnabled, real.length, desktop]);

  const mac = isMac();
  const labels = modHeld ? real.slice(0, 9).map((_, i) => shortcutLabel(String(i + 1), { mac, browserAlt: !desktop })) : null;
  const t = strings.main;
  const mode = useColorMode();
  const canRecord = canRecordHere(browserRecordingOn);
  const firstRun = !account.loading && account.loadedOnce && real.length === 0 && account.sessions.length === 0;
  const showWelcome = scheduleEnabled && firstRun && !welcomeDismissed && view.view === 'sessions';
  const approach = typeof profile?.default_method === 'string' && profile.default_method !== 'other' ? (strings.methodologyNames as Record<string, string>)[profile.default_method] ?? null : null;
  const firstRunDeps: FirstRunDeps = {
    createClient: async (name) => {
      const r = await store.createClient({ displayName: name }, { surface: 'welcome', stay: true });
      return r.ok && r.clientId ? { id: r.clientId } : { message: r.message ?? strings.main.clientOps.saveFailed };
    },
    renameClient: async (id, name) => {
      const r = await store.updateClient(id, { displayName: name });
      if (!r.ok) critical(r.message);
    },
    discardClient: async (id) => {
      setDiscarding(id);
      const r = await store.deleteClient(id);
      if (r.ok) return;
      // Still there: it shows again with the reason.
      setDiscarding(null);
      critical(r.message);
    },
    setSessionDate: (id, date) => setSessionDate(id, date).catch(() => critical(strings.main.clientOps.saveFailed)),
    importFile: importSessionFile,
    openSession: (id) => void router.push(`/sessions/${id}`),
    critical: (text) => critical(text),
  };
  const startFirstUpload = (file: File) => {
    // One upload at a time: a second drop while one runs is ignored.
    if (firstUpload) return;
    setFirstUpload({ file, fallbackName: formatTemplate(strings.importHistory.clientN, { count: real.length + 1 }), run: Date.now() });
  };

  const restoreExample = async () => {
    const { data, error } = await store.restoreDemo();
    if (error || !data) return critical(t.welcome.exampleFailed);
    setWelcomeDismissed(true);
    openClient(data);
  };

  const scheduleHost: ScheduleHost = {
    sessions: scheduleSessions,
    createForClientId: newFor,
    openSettings: settingsAsks,
    registerCommands,
    onStartSession: (id) => void startFor(id),
    onOpenClient: openClient,
    onOpenSession: (id) => void router.push(`/sessions/${id}`),
    onAddClient: (done) => {
      openAdd('');
      addDone.current = done;
    },
  };
  const paletteGroups = useMemo<PaletteGroup[]>(
    () => [
      ...(scheduleCommands.length > 0
        ? [{ heading: t.nav.schedule, items: scheduleCommands.map((c) => ({ id: c.id, label: c.label, meta: c.shortcut ?? undefined, onSelect: () => setTimeout(c.run, 0) })) }]
        : []),
      ...(props.paletteGroups ?? []),
    ],
    [scheduleCommands, props.paletteGroups, t.nav.schedule],
  );

  let content: ReactNode;
  if (view.view === 'settings') {
    const archivedList = (
      <ArchivedClients
        strings={strings}
        archived={archived}
        loading={account.loading}
        onRestore={(id) => {
          const c = archived.find((x) => x.id === id);
          if (c) void restore(c);
        }}
        onDelete={async (id) => {
          const c = archived.find((x) => x.id === id);
          const r = await store.deleteClient(id);
          if (!r.ok) critical(r.message);
          else if (c) showToast({ key: 'screen-toast', message: t.clients.deletedToast(c.displayName), durationMs: TOAST_MS });
          return r.ok;
        }}
      />
    );
    if (props.settingsView) content = props.settingsView({ section: view.section, onSection: goSettings, onBack: () => goNav('schedule'), archived: archivedList });
    else content = view.section === 'archivedClients' ? archivedList : <EmptyState title={t.nav.settings} description={t.nav.settingsSoon} />;
  } else if (shownNav === 'schedule') {
    content = props.scheduleView?.(scheduleHost) ?? <EmptyState icon={<CalendarDays />} title={t.nav.noSchedule} description={t.nav.noScheduleBody} />;
  } else if (shownNav === 'insights') {
    content = props.insightsView?.({ openSettings: goSettings }) ?? <EmptyState icon={<LineChart />} title={t.nav.noInsights} description={t.nav.noInsightsBody} />;
  } else {
    content = (
      <HomeView
        strings={strings}
        locale={locale}
        loading={account.loading}
        clients={clients}
        sessions={account.sessions}
        notice={account.notice}
        desktop={desktop}
        canRecord={canRecord}
        onAddClient={() => openAdd('')}
        onOpenExample={example ? () => openClient(example.id) : null}
        onStartSession={pressStart}
        onUpload={openUpload}
        onDeleteSession={(id) => store.deleteSession(id)}
      />
    );
  }

  const navItem = (id: Nav | 'search', label: string, icon: ReactNode, onClick: () => void, shortcut: string, active = false) => (
    <button type="button" ref={id === 'search' ? searchRef : undefined} className={cn('vt-nav-item', active && 'is-active')} aria-current={active ? 'page' : undefined} onClick={onClick} data-testid={`nav-${id}`}>
      {icon}
      <span>{label}</span>
      {id === 'schedule' && props.scheduleBadge ? (
        <span className="vt-nav-badge" data-testid="nav-schedule-badge">
          {props.scheduleBadge}
        </span>
      ) : null}
      {modHeld || id === 'search' ? <kbd className="vt-kbd">{shortcutLabel(shortcut, { mac })}</kbd> : null}
    </button>
  );

  const clientsList = (
    <ClientsSidebar
      strings={strings}
      clients={clients}
      loading={account.loading}
      selectedId={null}
      shortcutLabels={labels}
      addOpen={addOpen}
      onAddOpenChange={setAddOpen}
      onCreateByName={createByName}
      onOpenFull={(name) => openAdd(name)}
      onOpen={openClient}
      onPrefetch={(id) => {
        const sb = getSupabaseClient();
        if (sb) void prefetchClientPageData(sb, id);
      }}
      onEdit={openEdit}
      onArchive={askArchive}
      onRestore={(id) => {
        const c = archived.find((x) => x.id === id);
        if (c) void restore(c);
      }}
      onReorder={(id, to) =>
        void store.reorderClient(id, to).then((r) => {
          if (!r.ok) critical(r.message);
        })
      }
    />
  );
  if (narrow && view.mobileClients && view.view === 'sessions') content = <div className="vt-mobile-clients">{clientsList}</div>;

  return (
    <Frame
      testId="workspace"
      sidebarLabel={t.sidebar.clientsHeading}
      texts={{ showSidebar: t.sidebar.showSidebar, hideSidebar: t.sidebar.hideSidebar, shortcut: t.sidebar.shortcutDefault, resizeSidebar: t.sidebar.resizeSidebar }}
      banner={<PermissionBanner store={permissions} />}
      mobileTabBar={
        narrow ? (
          <MobileTabBar
            strings={strings}
            tabs={mobileTabs({ siteVisible, scheduleEnabled })}
            active={activeTab({ ...view, nav: shownNav }, siteVisible)}
            floating={floatingNav}
            onSelect={(tab) => {
              const next = viewForTab(tab, view, siteVisible);
              if (next.view === 'settings') exclusive('settings');
              setView(next);
            }}
          />
        ) : undefined
      }
      sidebar={
        <div className="vt-sidebar">
          {canRecord && real.length > 0 ? (
            <Button className="vt-start" onClick={pressStart} data-testid="start-session">
              <Mic size={16} aria-hidden="true" /> {t.nav.startSession}
            </Button>
          ) : null}
          <nav className="vt-nav">
            {navItem('search', t.nav.search, <Search size={16} aria-hidden="true" />, () => {
              exclusive('palette');
              setPaletteOpen(true);
            }, 'K')}
            {scheduleEnabled ? navItem('schedule', t.nav.schedule, <CalendarDays size={16} aria-hidden="true" />, () => goNav('schedule'), 'S', view.view === 'sessions' && shownNav === 'schedule') : null}
            {navItem('insights', t.nav.insights, <LineChart size={16} aria-hidden="true" />, () => goNav('insights'), 'I', view.view === 'sessions' && shownNav === 'insights')}
          </nav>
          {clientsList}
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <button type="button" className="vt-account-button" aria-label={t.accountMenu.open(props.therapistName)} title={t.accountMenu.tooltip}>
                <Avatar name={props.therapistName} colorKey={String(profile?.id ?? '')} size={28} />
                <span>{props.therapistName}</span>
              </button>
            </DropdownMenuTrigger>
            <DropdownMenuContent className="vt-account-menu" align="start">
              <DropdownMenuItem onSelect={() => goSettings('helpCenter')}>{t.accountMenu.help}</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => goSettings('account')}>{t.accountMenu.settings}</DropdownMenuItem>
              {props.uploadOverlay ? <DropdownMenuItem onSelect={openUpload}>{t.upload.title}</DropdownMenuItem> : null}
              <DropdownMenuItem onSelect={() => setTheme(mode === 'dark' ? 'light' : 'dark')}>{mode === 'dark' ? t.accountMenu.lightTheme : t.accountMenu.darkTheme}</DropdownMenuItem>
              <DropdownMenuSeparator />
              <DropdownMenuItem onSelect={props.onSignOut}>{t.accountMenu.signOut}</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      }
      overlays={
        <>
          <Palette
            strings={strings}
            locale={locale}
            open={paletteOpen}
            onOpenChange={setPaletteOpen}
            triggerRef={searchRef}
            clients={clients}
            sessions={account.sessions}
            scheduleEnabled={scheduleEnabled}
            canRecord={canRecord}
            desktop={desktop}
            signedIn={!!account.userId}
            onNav={goNav}
            onSettings={goSettings}
            onTheme={setTheme}
            onAddClient={openAdd}
            onOpenClient={openClient}
            onStartSession={(id) => void startFor(id)}
            onEditClient={openEdit}
            onArchiveClient={askArchive}
            onOpenSession={(id, tab, find) => {
              const q = new URLSearchParams();
              if (tab) q.set('tab', tab);
              if (find) q.set('find', find);
              const s = q.toString();
              void router.push(`/sessions/${id}${s ? `?${s}` : ''}`);
            }}
            extraGroups={paletteGroups}
          />
          <ClientDialog
            strings={strings}
            open={dialog !== null}
            onClose={() => {
              setDialog(null);
              setRecordAfterCreate(false);
              addDone.current = null;
            }}
            submitLabel={recordAfterCreate ? t.welcome.startRecording : undefined}
            active={clients}
            archived={archived}
            editing={dialog?.editing ?? null}
            initialName={dialog?.name}
            countryCode={typeof profile?.country_code === 'string' ? profile.country_code : null}
            onCreate={async (input) => {
              const done = addDone.current;
              if (done) {
                // Added from the schedule's editor: stay there and hand the client back.
                const r = await store.createClient(input, { surface: 'dialog', stay: true });
                if (r.ok && r.clientId) {
                  addDone.current = null;
                  done({ id: r.clientId, name: input.displayName, avatarUrl: null });
                }
                return r;
              }
              if (!recordAfterCreate) return store.createClient(input, { surface: 'dialog' });
              const r = await store.createClient(input, { surface: 'welcome', stay: true });
              if (r.ok && r.clientId) {
                setWelcomeDismissed(true);
                setRecordAfterCreate(false);
                void startFor(r.clientId, { id: r.clientId, displayName: input.displayName, isDemo: false });
              }
              return r;
            }}
            onUpdate={(id, input) => store.updateClient(id, input)}
            onOpenExisting={openClient}
            onRestore={(id) => {
              const c = archived.find((x) => x.id === id);
              if (c) void restore(c);
            }}
          />
          {showWelcome ? (
            <FirstRunWelcome
              strings={strings}
              approach={approach}
              canRecord={canRecord}
              onUploadFile={startFirstUpload}
              onImportHistory={importHistoryOn ? openHistoryImport : null}
              onRecord={() => {
                setRecordAfterCreate(true);
                openAdd('');
              }}
              onExample={locale === 'en' || locale === 'ru' ? () => void restoreExample() : null}
              onDismiss={() => setWelcomeDismissed(true)}
            />
          ) : null}
          {firstUpload ? (
            <FirstRunUploadDialog
              key={firstUpload.run}
              strings={strings}
              locale={locale}
              file={firstUpload.file}
              fallbackName={firstUpload.fallbackName}
              deps={firstRunDeps}
              readStatus={readSessionStatus}
              onNameChange={(clientId, name) => setTypedName({ clientId, name })}
              onEnd={() => {
                setFirstUpload(null);
                setTypedName(null);
              }}
            />
          ) : null}
          {props.uploadOverlay?.({ open: uploadOpen, onClose: () => setUploadOpen(false), clients: real })}
          {!desktop ? (
            <>
              <RecordingModeDialog strings={strings} />
              <HandoffDialogs strings={strings} onUpload={openUpload} />
            </>
          ) : null}
          <Dialog open={pickerOpen} onOpenChange={setPickerOpen}>
            <DialogContent className="vt-start-picker" data-testid="start-picker">
              <DialogTitle>{t.nav.startSession}</DialogTitle>
              <RecordingPicker
                clients={real.map((c) => ({ id: c.id, displayName: c.displayName, avatarUrl: c.avatarSrc ?? null }))}
                texts={{
                  searchClients: strings.tray.searchPlaceholder,
                  noClients: strings.tray.noClientsFound,
                  record: strings.meetingOverlay.record,
                  newClient: strings.meetingOverlay.newClient,
                  newClientPlaceholder: strings.meetingOverlay.newClientPlaceholder,
                  addAndRecord: strings.meetingOverlay.addAndRecord,
                  clientSearchCandidate: strings.meetingOverlay.clientSearchCandidate,
                  startRecordingFor: strings.meetingOverlay.startRecordingFor,
                  addAndStartRecordingFor: strings.meetingOverlay.addAndStartRecordingFor,
                }}
                onRecord={(c) => {
                  setPickerOpen(false);
                  void startFor(c.id);
                }}
                onCreateClient={async (name) => {
                  const r = await store.createClient({ displayName: name }, { surface: 'picker', stay: true });
                  if (!r.ok || !r.clientId) {
                    critical(r.message);
                    return false;
                  }
                  setPickerOpen(false);
                  void startFor(r.clientId, { id: r.clientId, displayName: name.trim(), isDemo: false });
                  return true;
                }}
                searchAutoFocus
              />
            </DialogContent>
          </Dialog>
          <RecordingGate
            strings={strings}
            missing={gate?.missing ?? null}
            recheck={async () => (await missingPermission()) as { kind: MissingKind; status: string } | null}
            onGranted={() => {
              const id = gate?.clientId;
              setGate(null);
              if (id) void startFor(id);
            }}
            onClose={() => setGate(null)}
          />
          <AlertDialog open={archiveAsk !== null} onOpenChange={(o) => !o && setArchiveAsk(null)}>
            <AlertDialogContent>
              <AlertDialogTitle>{archiveAsk ? t.clients.archiveTitle(archiveAsk.displayName) : ''}</AlertDialogTitle>
              <AlertDialogDescription>{t.clients.archiveBody}</AlertDialogDescription>
              <DialogActions>
                <AlertDialogCancel asChild>
                  <Button variant="ghost">{t.clients.cancel}</Button>
                </AlertDialogCancel>
                <AlertDialogAction asChild>
                  <Button
                    onClick={() => {
                      const c = archiveAsk;
                      setArchiveAsk(null);
                      if (c) void archiveNow(c);
                    }}
                  >
                    {t.clients.archiveConfirm}
                  </Button>
                </AlertDialogAction>
              </DialogActions>
            </AlertDialogContent>
          </AlertDialog>
        </>
      }
    >
      {view.view === 'sessions' && shownNav === 'sessions' ? <AutostartNudge strings={strings} allowed={isDesktopShell() && isMainWindow() && !askOn} deps={autostartDeps} /> : null}
      {/* Recordings a closed tab left in this browser. */}
      {!desktop && account.userId && view.view === 'sessions' && shownNav === 'sessions' ? <UnsentRecordings strings={strings} userId={account.userId} onUploaded={(id) => void store.load().then(() => router.push(`/sessions/${id}`))} /> : null}
      {content}
      {props.announcer?.({ welcomeShown: showWelcome, openSettings: goSettings })}
    </Frame>
  );
}
