// The Schedule tab: header, the three calendar views, and the dialogs that change appointments and
// answer booking requests.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { isDesktopShell } from '@/desktop';
import { formatTemplate } from '@/i18n';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { useColorMode } from '@/lib/theme';
import { Button } from '@/ui/Button';
import { Popover, PopoverAnchor, PopoverContent } from '@/ui/Popover';
import { Skeleton } from '@/ui/Skeleton';
import { EmptyState } from '@/ui/EmptyState';
import { BookingDecisionFailure, confirmBooking, declineBooking } from '../api/bookingDecision';
import { CloudBookingLinks } from '../api/bookingLinks';
import { type Provider, createMeetingLink, hubStatus } from '../api/meetingHub';
import { type Layout, agendaStrip, newAppointmentDate, stepCursor, visibleDays } from '../lib/calendarNav';
import { type DateKey, addDays, deviceTimeZone, gmtLabel, localToInstant, nowMinute, todayKey, weekStartsMonday, zoneOffsetMinutes } from '../lib/dates';
import { formatDayMonth, formatMonthYear, formatRangeTitle, formatTimeOfDay } from '../lib/format';
import { nextFreeSlot, type Slot } from '../lib/freeSlots';
import { HolidaySet, holidayRegion } from '../lib/holidays';
import { hiddenName } from '../lib/hiddenNames';
import type { Scope } from '../lib/mutations';
import { openOutsideLink } from '../lib/openLink';
import { byDate, pageOccurrences, pendingBadgeCount } from '../lib/pageItems';
import type { ScheduleView } from '../lib/prefs';
import { editorFields, meetingLinkErrorText } from '../lib/editorSubmit';
import { type AppointmentForm, formFromOccurrence, newForm, ruleFromForm } from '../lib/repeatForm';
import type { ScheduleSettings } from '../lib/settings';
import type { Occurrence, Patch } from '../lib/types';
import { editorSettings, useSchedule } from '../lib/useSchedule';
import { zoneDisplayName } from '../lib/zones';
import { AgendaView } from './AgendaView';
import { AppointmentEditor, type EditorInit } from './AppointmentEditor';
import { DeclineDialog } from './DeclineDialog';
import { IntegrationsDialog } from './IntegrationsDialog';
import { ItemPopover } from './ItemPopover';
import { MonthView } from './MonthView';
import { ScheduleHeader } from './ScheduleHeader';
import { ScopeChooser } from './ScopeChooser';
import { CurrencyDialog } from './CurrencyPicker';
import { SettingsDialog, type SettingsTab } from './SettingsDialog';
import { TimeZonePicker } from './TimeZonePicker';
import { useCalendarInput } from './useCalendarInput';
import { WeekView } from './WeekView';
import { isOver, type PageClient, type ViewActions, type ViewProps } from './viewTypes';
import { css } from './styles';

export interface ScheduleCommand {
  id: string;
  label: string;
  shortcut: string | null;
  run: () => void;
}

export interface SchedulePageProps {
  strings: Strings;
  locale: string;
  client: SupabaseClient | null;
  userId: string | null;
  clients: PageClient[];
  archivedClientIds: string[];
  sessions: Array<{ id: string; clientId: string; dateKey: DateKey }>;
  privacy: boolean;
  setPrivacy: (hidden: boolean) => void;
  /** The booking site's address, the start of every booking link. */
  bookingSiteUrl: string;
  backendUrl: string;
  accountEmail: string;
  /** Each new value above 0 opens the settings (the host counts the requests). */
  openSettings?: number;
  createForClientId?: string | null;
  onAddClient?: (done: (c: PageClient) => void) => void;
  onStartSession?: (clientId: string, o: Occurrence) => void;
  onOpenClient?: (clientId: string) => void;
  onOpenSession?: (sessionId: string) => void;
  registerCommands?: (commands: ScheduleCommand[]) => () => void;
  /** The navigation badge's count from this page's own data; null once the page goes. */
  onPendingCount?: (count: number | null) => void;
}

type ScopeAsk = { action: 'edit' | 'cancel' | 'reschedule'; o: Occurrence; go: (scope: Scope) => void };
type EditorState = EditorInit & { occ: Occurrence | null; scope: Scope };

const UNDO_MS = 6_000;
const COMPACT_PX = 640;
const TOAST_KEY = 'schedule-booking-decision';

function useWidth(ref: React.RefObject<HTMLElement | null>): number | null {
  const [w, setW] = useState<number | null>(null);
  useEffect(() => {
    const el = ref.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(() => setW(el.clientWidth));
    ro.observe(el);
    setW(el.clientWidth);
    return () => ro.disconnect();
  }, [ref]);
  return w;
}

function useViewportNarrow(): boolean {
  const [narrow, setNarrow] = useState(false);
  useEffect(() => {
    if (isDesktopShell()) return;
    const q = window.matchMedia?.(`(max-width: ${COMPACT_PX - 1}px)`);
    if (!q) return;
    const update = () => setNarrow(q.matches);
    update();
    q.addEventListener('change', update);
    return () => q.removeEventListener('change', update);
  }, []);
  return narrow;
}

async function copyText(text: string): Promise<void> {
  await navigator.clipboard.writeText(text);
}

export function SchedulePage(props: SchedulePageProps) {
  const { strings, locale, client, userId } = props;
  const S = strings.schedule;
  const onError = useCallback(() => showToast({ color: 'critical', message: S.toastSaveFailed }), [S.toastSaveFailed]);
  const sched = useSchedule({ client, userId, locale, systemLocale: typeof navigator === 'undefined' ? null : navigator.language, bookingRequests: true, onError });
  const dark = useColorMode() === 'dark';
  const root = useRef<HTMLDivElement>(null);
  const width = useWidth(root);
  const narrow = useViewportNarrow();
  const compact = width !== null && width < COMPACT_PX;
  const [today, setToday] = useState(() => todayKey());
  const [nowMin, setNowMin] = useState(() => nowMinute());
  const [cursor, setCursor] = useState<DateKey>(today);
  const [slide, setSlide] = useState<{ dir: -1 | 1; n: number }>({ dir: 1, n: 0 });
  const [editor, setEditor] = useState<EditorState | null>(null);
  const [scopeAsk, setScopeAsk] = useState<ScopeAsk | null>(null);
  const [declining, setDeclining] = useState<Occurrence | null>(null);
  const [settingsTab, setSettingsTab] = useState<SettingsTab | null>(props.openSettings ? 'work' : null);
  const [zonePicker, setZonePicker] = useState(false);
  const [emptyDismissed, setEmptyDismissed] = useState(false);
  const [deciding, setDeciding] = useState(false);
  const [selected, setSelected] = useState<Occurrence | null>(null);
  const [pickerMonth, setPickerMonth] = useState<DateKey>(today);
  const [hub, setHub] = useState<Record<Provider, boolean>>({ google: false, zoom: false });
  /** The editor waiting behind the integrations dialog (null: the dialog is closed). */
  const [integrations, setIntegrations] = useState<EditorState | null>(null);
  const [currencies, setCurrencies] = useState(false);
  const anchor = useRef<HTMLElement | null>(null);
  const view = sched.prefs.view;
  const hidden = props.privacy;
  const mondayFirst = useMemo(() => weekStartsMonday(locale), [locale]);
  const layout: Layout = { view, compact: view === 'week' && compact, narrow };

  useEffect(() => {
    const t = setInterval(() => {
      setToday(todayKey());
      setNowMin(nowMinute());
    }, 30_000);
    return () => clearInterval(t);
  }, []);

  const holidays = useMemo(() => new HolidaySet(sched.settings.blockHolidays ? holidayRegion(typeof navigator === 'undefined' ? null : navigator.language) : null), [sched.settings.blockHolidays]);
  const [, setHolidayTick] = useState(0);
  useEffect(() => holidays.onLoaded(() => setHolidayTick((n) => n + 1)), [holidays]);
  useEffect(() => void holidays.ensureAround(cursor), [holidays, cursor]);

  const archived = useMemo(() => new Set(props.archivedClientIds), [props.archivedClientIds]);
  const all = useMemo(() => pageOccurrences(sched.data, sched.bookingRequests, today, archived), [sched.data, sched.bookingRequests, today, archived]);
  const grouped = useMemo(() => byDate(all), [all]);
  const clientsById = useMemo(() => new Map(props.clients.map((c) => [c.id, c])), [props.clients]);
  const clientNames = useMemo(() => new Map(props.clients.map((c) => [c.id, c.name])), [props.clients]);
  const days = visibleDays(cursor, layout, mondayFirst, sched.settings, holidays, all.filter((o) => o.dateKey >= addDays(cursor, -7) && o.dateKey <= addDays(cursor, 7)));
  const strip = agendaStrip(cursor, today, mondayFirst, sched.settings, holidays, all.filter((o) => o.dateKey >= addDays(cursor, -7) && o.dateKey <= addDays(cursor, 7)));
  const requests = sched.bookingRequests;

  // The nav badge follows this page's changes at once while it is shown.
  const { onPendingCount } = props;
  const pending = useMemo(() => pendingBadgeCount(sched.data, sched.bookingRequests, today), [sched.data, sched.bookingRequests, today]);
  useEffect(() => {
    if (sched.hydrated) onPendingCount?.(pending);
  }, [onPendingCount, pending, sched.hydrated]);
  useEffect(() => () => onPendingCount?.(null), [onPendingCount]);

  useEffect(() => track('schedule_opened', { view }), []); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    if (!client) return;
    void hubStatus(client).then((s) => setHub({ google: s.google.connected, zoom: s.zoom.connected }));
  }, [client]);

  const links = useMemo(() => (client && userId ? new CloudBookingLinks(client, userId, props.bookingSiteUrl) : null), [client, userId, props.bookingSiteUrl]);
  useEffect(() => {
    if (sched.settings.acceptingRequests) void links?.find();
  }, [links, sched.settings.acceptingRequests]);

  // --- navigation ----------------------------------------------------------------------------------
  const go = (next: DateKey, dir: -1 | 1) => {
    setCursor(next);
    setSlide((s) => ({ dir, n: s.n + 1 }));
  };
  const step = (dir: -1 | 1) => go(stepCursor(cursor, dir, layout), dir);
  const setView = (v: ScheduleView) => {
    if (v === view) return;
    sched.setView(v);
    track('schedule_view_changed', { view: v });
  };
  const goToday = () => {
    go(today, today < cursor ? -1 : 1);
    if (view === 'month') setView('week');
  };
  const togglePrivacy = () => props.setPrivacy(!hidden);

  const startFor = (dateKey: DateKey, startMin: number, clientId?: string | null) => {
    const base = newForm(dateKey, startMin, sched.settings.sessionDurationMin, props.clients);
    const c = clientId ? clientsById.get(clientId) : null;
    setEditor({ mode: 'create', form: c ? { ...base, clientId: c.id, clientName: c.name } : base, hideRepeat: false, occ: null, scope: 'all' });
  };
  const openNew = () => startFor(newAppointmentDate(cursor, today, layout, days), 600);

  useEffect(() => {
    if (props.createForClientId) startFor(newAppointmentDate(cursor, today, layout, days), 600, props.createForClientId);
    // Opened once for the client the page was asked to book.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [props.createForClientId]);

  useEffect(() => {
    if (props.openSettings) setSettingsTab('work');
  }, [props.openSettings]);

  const dialogOpen = !!(editor || scopeAsk || declining || settingsTab || zonePicker || integrations);
  useCalendarInput({
    area: root,
    dialogOpen,
    swipe: view === 'week' && narrow,
    onStep: step,
    onKey: (k) => {
      if (k === 'prev') step(-1);
      else if (k === 'next') step(1);
      else if (k === 'today') goToday();
      else if (k === 'new') openNew();
      else if (k === 'hide') togglePrivacy();
      else setView(k);
    },
  });

  // Commands of the main window's palette.
  const { registerCommands } = props;
  useEffect(() => {
    if (!registerCommands) return;
    return registerCommands([
      { id: 'schedule-new-appointment', label: S.newAppointment, shortcut: 'N', run: () => openNewRef.current() },
      { id: 'schedule-today', label: S.today, shortcut: 'T', run: () => todayRef.current() },
      { id: 'schedule-view-agenda', label: S.viewAgenda, shortcut: 'A', run: () => viewRef.current('agenda') },
      { id: 'schedule-view-week', label: S.viewWeek, shortcut: 'W', run: () => viewRef.current('week') },
      { id: 'schedule-view-month', label: S.viewMonth, shortcut: 'M', run: () => viewRef.current('month') },
      { id: 'schedule-privacy', label: hidden ? S.privacyShowAria : S.privacyHideAria, shortcut: 'H', run: () => privacyRef.current() },
      { id: 'schedule-settings', label: S.settingsAria, shortcut: null, run: () => setSettingsTab('work') },
    ]);
  }, [registerCommands, S, hidden]);
  const openNewRef = useRef(openNew);
  openNewRef.current = openNew;
  const todayRef = useRef(goToday);
  todayRef.current = goToday;
  const viewRef = useRef(setView);
  viewRef.current = setView;
  const privacyRef = useRef(togglePrivacy);
  privacyRef.current = togglePrivacy;

  // --- changes -------------------------------------------------------------------------------------
  const askScope = (action: ScopeAsk['action'], o: Occurrence, run: (scope: Scope) => void) => {
    if (o.recurring) setScopeAsk({ action, o, go: run });
    else run('this');
  };

  const undoToast = (message: string, undo: () => void, action: 'cancel' | 'reschedule') =>
    showToast({
      message,
      durationMs: UNDO_MS,
      actions: [
        {
          label: S.undo,
          onClick: () => {
            undo();
            track('schedule_appointment_undo', { action });
          },
        },
      ],
    });

  const cancelItem = (o: Occurrence) =>
    askScope('cancel', o, (scope) => {
      setSelected(null);
      setEditor(null);
      const undo = sched.mutations.remove(o.instanceId, scope);
      track('schedule_appointment_cancelled', { scope, recurring: o.recurring });
      const name = hidden ? hiddenName(o.clientName) : o.clientName;
      undoToast(o.kind === 'block' ? S.blockRemoved : scope === 'all' && o.recurring ? S.seriesCancelled : formatTemplate(S.nameCancelled, { name }), undo, 'cancel');
    });

  const moveItem = (o: Occurrence, dateKey: DateKey, startMin: number) => {
    const run = (scope: Scope) => {
      const undo = sched.mutations.move(o, dateKey, startMin, scope);
      track('schedule_appointment_rescheduled', { recurring: o.recurring, scope, dayChanged: dateKey !== o.dateKey });
      undoToast(S.appointmentMoved, undo, 'reschedule');
    };
    if (o.recurring && dateKey !== o.dateKey) setScopeAsk({ action: 'reschedule', o, go: run });
    else run('this');
  };

  const editItem = (o: Occurrence) => {
    setSelected(null);
    const series = sched.data.appointments.find((a) => a.id === o.seriesId);
    const open = (scope: Scope) =>
      setEditor({ mode: 'edit', form: formFromOccurrence(o, series?.recurrence ?? null), hideRepeat: o.recurring && scope === 'this', occ: o, scope });
    askScope('edit', o, open);
  };

  const submitEditor = (f: AppointmentForm) => {
    if (!editor) return;
    const fields = editorFields(f, clientNames, S.blocked);
    if (fields.location) sched.rememberLocation(fields.location);
    const rule = ruleFromForm(f);
    if (editor.mode === 'create' || !editor.occ) {
      void sched.mutations.create({ ...fields, dateKey: f.dateKey, recurrence: rule });
      track('schedule_appointment_created', { recurring: !!rule, mode: fields.mode });
    } else {
      const o = editor.occ;
      const patch: Patch = { ...fields };
      delete (patch as Record<string, unknown>).kind;
      const withRule = !(o.recurring && editor.scope === 'this');
      void sched.mutations.edit(o.instanceId, patch, { scope: editor.scope, dateKey: f.dateKey !== o.dateKey ? f.dateKey : undefined, ...(withRule ? { rule } : {}) });
      track('schedule_appointment_edited', { scope: editor.scope });
    }
    setEditor(null);
  };

  // --- booking requests ----------------------------------------------------------------------------
  const decisionError = (e: unknown, o: Occurrence, retry: () => void) => {
    const reason = e instanceof BookingDecisionFailure ? e.reason : 'failed';
    const openRequest = { label: S.openRequest, onClick: () => (setView('agenda'), setCursor(o.dateKey)) };
    if (reason === 'slot_taken') showToast({ key: TOAST_KEY, color: 'warning', message: S.slotTaken, actions: [{ label: S.decline, onClick: () => setDeclining(o) }] });
    else if (reason === 'expired' || reason === 'already_decided') {
      setDeclining(null);
      void sched.refreshBookingRequests();
      showToast({ key: TOAST_KEY, color: 'warning', message: reason === 'expired' ? S.requestExpired : S.alreadyDecided, actions: [openRequest] });
    } else showToast({ key: TOAST_KEY, color: 'critical', message: S.decisionFailed, actions: [{ label: strings.schedule.retryAction, onClick: retry }] });
  };

  const confirm = (o: Occurrence) => {
    setSelected(null);
    if (!o.booking) {
      void sched.mutations.setStatus(o.instanceId, 'confirmed');
      track('schedule_appointment_confirmed');
      return;
    }
    if (deciding || !client) return;
    setDeciding(true);
    showToast({ key: TOAST_KEY, message: S.confirming, loader: true, required: true });
    confirmBooking(client, o.booking.requestId)
      .then((r) => {
        showToast({ key: TOAST_KEY, color: 'positive', message: r.meetingError ? S.confirmedNoMeeting : S.confirmedToast });
        track('booking_request_confirmed', { client_created: r.clientCreated, meeting_link: !!r.videoLink });
      })
      .catch((e) => decisionError(e, o, () => confirm(o)))
      .finally(() => {
        setDeciding(false);
        void sched.refreshBookingRequests();
        void sched.reload();
      });
  };

  const decline = (o: Occurrence) => {
    setSelected(null);
    if (!o.booking) {
      void sched.mutations.setStatus(o.instanceId, 'declined');
      track('schedule_appointment_declined');
      return;
    }
    setDeclining(o);
  };

  const sendDecline = (reason: string, slots: Slot[]) => {
    const o = declining;
    if (!o?.booking || !client || deciding) return;
    const zone = o.booking.timeZone || 'UTC';
    const iso = slots.map((s) => new Date(localToInstant(s.dateKey, s.startMin, zone)).toISOString());
    setDeciding(true);
    declineBooking(client, o.booking.requestId, reason, iso)
      .then(() => {
        setDeclining(null);
        track('booking_request_declined', { has_reason: reason.trim() !== '', suggested_slots: slots.length });
      })
      .catch((e) => decisionError(e, o, () => sendDecline(reason, slots)))
      .finally(() => {
        setDeciding(false);
        void sched.refreshBookingRequests();
      });
  };

  const nowSlot: Slot = { dateKey: today, startMin: nowMin };
  const isPast = (s: Slot) => s.dateKey < today || (s.dateKey === today && s.startMin <= nowMin);

  // --- links ---------------------------------------------------------------------------------------
  const openLink = (url: string) => {
    void openOutsideLink(url).then((ok) => {
      if (!ok) showToast({ color: 'warning', message: S.linkRefused });
    });
  };
  const copy = (text: string) => void copyText(text).then(() => showToast({ color: 'positive', message: S.linkCopiedShort }), () => showToast({ color: 'critical', message: S.linkCopyFailed }));

  const shareLink = async (surface: 'schedule_header' | 'settings') => {
    const r = await links?.findOrCreate();
    if (!r || 'error' in r) {
      showToast({ color: 'critical', message: S.linkLoadFailed });
      track('booking_link_copy_failed', { surface, reason: r && 'error' in r ? r.error : 'lookup_failed' });
      return;
    }
    try {
      await copyText(r.url);
      showToast({ color: 'positive', message: S.linkCopied, actions: [{ label: S.settings, onClick: () => setSettingsTab('booking') }] });
      track('booking_link_copied', { surface });
    } catch {
      showToast({ color: 'critical', message: S.linkCopyFailed, actions: [{ label: strings.schedule.retryAction, onClick: () => void shareLink(surface) }] });
      track('booking_link_copy_failed', { surface, reason: 'clipboard_denied' });
    }
  };

  const pastSession = (o: Occurrence) => props.sessions.find((s) => s.clientId === o.clientId && s.dateKey === o.dateKey) ?? null;
  const actions: ViewActions = {
    select: (o, el) => {
      anchor.current = el;
      setSelected(o);
    },
    createAt: (d, m) => startFor(d, m),
    confirm,
    decline,
    edit: editItem,
    cancel: cancelItem,
    rebook: (o) => startFor(o.dateKey, o.startMin, o.clientId),
    openItem: (o) => {
      if (o.kind === 'block') {
        setCursor(o.dateKey);
        setView('week');
      } else if (narrow && isOver(o, today, nowMin) && pastSession(o) && props.onOpenSession) props.onOpenSession(pastSession(o)!.id);
      else if (o.clientId && props.onOpenClient) props.onOpenClient(o.clientId);
    },
    openPast:
      props.onOpenSession || props.onOpenClient
        ? (o) => {
            const s = pastSession(o);
            if (s && props.onOpenSession) props.onOpenSession(s.id);
            else if (o.clientId) props.onOpenClient?.(o.clientId);
          }
        : null,
    start: props.onStartSession
      ? (o) => {
          if (o.clientId) props.onStartSession?.(o.clientId, o);
          if (o.videoLink) openLink(o.videoLink);
        }
      : null,
    join: (o) => o.videoLink && openLink(o.videoLink),
    move: moveItem,
    showDay: (d) => {
      setCursor(d);
      setView('agenda');
    },
  };

  const viewProps: ViewProps = {
    S,
    locale,
    today,
    nowMin,
    hidden,
    dark,
    narrow,
    settings: sched.settings,
    holidays,
    byDate: grouped,
    clients: clientsById,
    actions,
    hasAnyItems: all.length > 0,
  };

  // --- second time zone ----------------------------------------------------------------------------
  const device = deviceTimeZone();
  const second = sched.prefs.secondaryTz;
  const nowMs = Date.now();
  const diffHours = second ? Math.trunc((zoneOffsetMinutes(second, nowMs) - zoneOffsetMinutes(device, nowMs)) / 60) : 0;
  const zoneLine = (z: string) => `${zoneDisplayName(z, locale)} (${gmtLabel(zoneOffsetMinutes(z, nowMs))})`;

  const periodTitle =
    view === 'month'
      ? formatMonthYear(cursor, locale)
      : view === 'agenda' || (layout.compact && days.length === 1)
        ? formatDayMonth(cursor, locale)
        : formatRangeTitle(days[0] ?? cursor, days[days.length - 1] ?? cursor, locale);

  const earliestRequest = requests.length ? [...requests].sort((a, b) => a.startsAtMs - b.startsAtMs)[0] : null;
  const visibleEmpty = view === 'week' && all.length > 0 && !emptyDismissed && days.every((d) => (grouped.get(d) ?? []).length === 0);

  let body: React.ReactNode;
  if (!sched.hydrated) body = <Skeleton className={css.skeleton} data-testid="schedule-loading" />;
  else if (sched.error)
    body = (
      <EmptyState
        title={S.errorTitle}
        description={S.errorBody}
        action={
          <Button onClick={() => void sched.reload()} data-testid="schedule-retry">
            {S.retryAction}
          </Button>
        }
      />
    );
  else if (view === 'agenda') body = <AgendaView view={viewProps} cursor={cursor} strip={strip} onPick={(d) => go(d, d < cursor ? -1 : 1)} onCreate={openNew} />;
  else if (view === 'month') body = <MonthView view={viewProps} cursor={cursor} mondayFirst={mondayFirst} onCreate={openNew} />;
  else
    body = (
      <WeekView
        view={viewProps}
        days={days}
        zone={{
          deviceName: zoneDisplayName(device, locale),
          secondName: second ? zoneDisplayName(second, locale) : null,
          diffHours,
          tooltip: [device, ...(second ? [second] : [])].map(zoneLine).join(' · '),
          onToggle: () => (second ? sched.setSecondaryTz(null) : setZonePicker(true)),
        }}
        emptyCard={{ show: visibleEmpty, onDismiss: () => setEmptyDismissed(true), onCreate: openNew }}
      />
    );

  const selectedOver = selected ? isOver(selected, today, nowMin) : false;
  return (
    <div className={css.page} ref={root} data-testid="schedule-page" data-view={view}>
      <ScheduleHeader
        S={S}
        locale={locale}
        view={view}
        narrow={narrow}
        hidden={hidden}
        bookingOn={sched.settings.acceptingRequests}
        periodTitle={periodTitle}
        cursor={cursor}
        today={today}
        mondayFirst={mondayFirst}
        weekDays={days}
        cursorCount={(grouped.get(cursor) ?? []).filter((o) => o.kind === 'appointment').length}
        requestCount={requests.length}
        onToggleHidden={togglePrivacy}
        onSettings={() => setSettingsTab('work')}
        onShare={() => void shareLink('schedule_header')}
        onNew={openNew}
        onToday={goToday}
        onStep={step}
        onPick={(d) => go(d, d < cursor ? -1 : 1)}
        onView={setView}
        onRequests={() => {
          if (!earliestRequest) return;
          setView('agenda');
          setCursor(todayKey(earliestRequest.startsAtMs, earliestRequest.therapistTimeZone));
        }}
        pickerMonth={pickerMonth}
        onPickerMonth={setPickerMonth}
      />
      <div className={css.body}>
        <div key={slide.n} className={`${css.slide} ${slide.n === 0 ? '' : slide.dir > 0 ? css.slideNext : css.slidePrev}`}>
          {body}
        </div>
      </div>

      <Popover open={!!selected} onOpenChange={(o) => !o && setSelected(null)}>
        <PopoverAnchor virtualRef={anchor as React.RefObject<HTMLElement>} />
        {selected ? (
          <PopoverContent side="right" align="start">
            <ItemPopover
              S={S}
              locale={locale}
              o={selected}
              hidden={hidden}
              over={selectedOver}
              canStart={!!actions.start && selected.dateKey === today && !selectedOver && !!selected.clientId}
              currency={sched.prefs.currency}
              photo={selected.booking?.photoUrl ?? clientsById.get(selected.clientId ?? '')?.avatarUrl ?? null}
              actions={actions}
              onOpenClient={props.onOpenClient ?? null}
              onCopyLink={copy}
              onRemove={() => cancelItem(selected)}
            />
          </PopoverContent>
        ) : null}
      </Popover>

      {editor ? (
        <AppointmentEditor
          S={S}
          locale={locale}
          init={editor}
          clients={props.clients}
          {...editorSettings(sched)}
          hub={{
            connected: hub,
            createLink: (provider, f) => createMeetingLink(client, provider, f.dateKey, f.startMin, f.durationMin),
            openIntegrations: (f) => {
              setIntegrations({ ...editor, form: f });
              setEditor(null);
            },
            errorText: (e, provider) => meetingLinkErrorText(S, e, provider),
          }}
          onManageCurrencies={() => setCurrencies(true)}
          onAddClient={
            props.onAddClient
              ? (f) => {
                  const kept = editor;
                  setEditor(null);
                  props.onAddClient?.((c) => setEditor({ ...kept, form: { ...f, clientId: c.id, clientName: c.name } }));
                }
              : null
          }
          onSubmit={submitEditor}
          onDelete={editor.occ ? () => cancelItem(editor.occ as Occurrence) : null}
          onClose={() => setEditor(null)}
          copy={copy}
        />
      ) : null}

      {scopeAsk ? (
        <ScopeChooser
          S={S}
          action={scopeAsk.action}
          name={hidden ? hiddenName(scopeAsk.o.clientName) : scopeAsk.o.clientName}
          onKeep={() => setScopeAsk(null)}
          onChoose={(scope) => {
            const run = scopeAsk.go;
            setScopeAsk(null);
            run(scope);
          }}
        />
      ) : null}

      {declining?.booking ? (
        <DeclineDialog
          S={S}
          name={hidden ? hiddenName(declining.clientName) : declining.clientName}
          when={`${formatDayMonth(declining.dateKey, locale)}, ${formatTimeOfDay(declining.startMin, locale)}`}
          requestSlot={{ dateKey: declining.dateKey, startMin: declining.startMin }}
          busy={deciding}
          isPast={isPast}
          nextFree={(after, taken) =>
            nextFreeSlot({
              from: after,
              now: nowSlot,
              lastDay: addDays(today, sched.settings.horizonDays),
              durationMin: declining.durationMin,
              settings: sched.settings,
              holidays,
              items: [...grouped.values()].flat().filter((o) => o.instanceId !== declining.instanceId),
              taken,
            })
          }
          onSend={sendDecline}
          onClose={() => setDeclining(null)}
        />
      ) : null}

      {settingsTab ? (
        <SettingsDialog
          S={S}
          locale={locale}
          initialTab={settingsTab}
          settings={sched.settings}
          accountEmail={props.accountEmail}
          client={client}
          userId={userId}
          backendUrl={props.backendUrl}
          links={links}
          onShareLink={() => void shareLink('settings')}
          onSave={(s: ScheduleSettings) => {
            void sched.saveSettings(s);
            track('schedule_availability_saved');
          }}
          onClose={() => setSettingsTab(null)}
        />
      ) : null}

      {currencies ? (
        <CurrencyDialog
          S={S}
          locale={locale}
          current={sched.prefs.currency}
          enabled={sched.prefs.enabledCurrencies}
          onChange={sched.setEnabledCurrencies}
          onClose={() => setCurrencies(false)}
        />
      ) : null}

      {integrations ? (
        <IntegrationsDialog
          S={S}
          locale={locale}
          client={client}
          onClose={(connected) => {
            setHub(connected);
            setEditor(integrations);
            setIntegrations(null);
          }}
        />
      ) : null}

      {zonePicker ? (
        <TimeZonePicker
          S={S}
          locale={locale}
          onClose={() => setZonePicker(false)}
          onPick={(z) => {
            sched.setSecondaryTz(z);
            setZonePicker(false);
          }}
        />
      ) : null}
    </div>
  );
}
