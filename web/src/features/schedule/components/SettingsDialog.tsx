// "Scheduling settings": working hours and time off, session defaults, online booking and sync.
import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { X } from 'lucide-react';
import { track } from '@/analytics';
import { formatPlural, formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { showToast } from '@/lib/toast';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Switch } from '@/ui/Switch';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/ui/Tabs';
import { type Agreement, agreementPreviewUrl, agreementPublicUrl, currentAgreement, uploadAgreement, withdrawAgreement } from '../api/agreement';
import type { CloudBookingLinks } from '../api/bookingLinks';
import { type CalendarFeed, type FeedPrivacy, disableFeed, enableFeed, feedAddress, googleAddByUrl, readFeed, replaceFeedToken, setFeedPrivacy, webcalAddress } from '../api/calendarFeed';
import { waitingListCount } from '../api/waitingList';
import { addDays, mondayOf, todayKey } from '../lib/dates';
import { formatWeekdayShort } from '../lib/format';
import { openBuiltLink, openOutsideLink } from '../lib/openLink';
import type { DaySetting, HourRange, ScheduleSettings } from '../lib/settings';
import { hasErrors, nextRange, settingsErrors } from '../lib/settingsValidation';
import { Choice, numberOptions } from './Choice';
import { css } from './styles';

export type SettingsTab = 'work' | 'sessions' | 'booking' | 'sync';

interface Props {
  S: ScheduleStrings;
  locale: string;
  initialTab: SettingsTab;
  settings: ScheduleSettings;
  accountEmail: string;
  client: SupabaseClient | null;
  userId: string | null;
  backendUrl: string;
  links: CloudBookingLinks | null;
  onShareLink: () => void;
  onSave: (s: ScheduleSettings) => void;
  onClose: () => void;
  /** Shown in the main settings instead of a dialog: no Cancel, and saving keeps it open. */
  inline?: boolean;
  onTab?: (tab: SettingsTab) => void;
}

const DURATIONS = [30, 45, 50, 55, 60, 80, 85, 90, 110, 115, 120];
const BUFFERS = [0, 5, 10, 15, 30];
const STEPS = [10, 15, 30, 60];
const REPLY = [0, 2, 4, 12, 24, 48];
const PER_WEEK = [15, 20, 25, 30, 35, 40];
const HORIZONS = [7, 14, 30, 60, 90];
const NOTICE = [0, 1, 2, 12, 24];
const CANCEL = [0, 12, 24, 48, 168];
const RESCHEDULE = [0, 12, 24, 48];
const MONDAY = '2024-01-01';

const sameRanges = (a: HourRange[], b: HourRange[]) => JSON.stringify(a) === JSON.stringify(b);
const hourLabel = (h: number) => `${String(h).padStart(2, '0')}:00`;

export function SettingsDialog(p: Props) {
  const { S, locale } = p;
  const [draft, setDraft] = useState<ScheduleSettings>(p.settings);
  const [tab, setTab] = useState<SettingsTab>(p.initialTab);
  const [askDiscard, setAskDiscard] = useState(false);
  const onDays = draft.days.filter((d) => d.on);
  const [perDay, setPerDay] = useState(() => onDays.some((d) => !sameRanges(d.ranges, onDays[0].ranges)));
  const errors = settingsErrors(draft);
  const dirty = JSON.stringify(draft) !== JSON.stringify(p.settings);
  const canSave = dirty && !hasErrors(errors);
  const set = (patch: Partial<ScheduleSettings>) => setDraft((d) => ({ ...d, ...patch }));
  const setDay = (i: number, day: DaySetting) => set({ days: draft.days.map((d, j) => (j === i ? day : d)) });

  const save = () => {
    if (!canSave) return;
    const email = draft.clientContactEmail.trim() || p.accountEmail;
    p.onSave({ ...draft, clientContactEmail: draft.acceptingRequests ? email : draft.clientContactEmail });
    if (!p.inline) p.onClose();
  };
  const close = () => (dirty ? setAskDiscard(true) : p.onClose());
  /** Booking switches take effect at once, beside the edited copy. */
  const setBooking = (accepting: boolean) => {
    const email = draft.clientContactEmail.trim() || p.accountEmail;
    p.onSave({ ...p.settings, acceptingRequests: accepting, clientContactEmail: email });
    set({ acceptingRequests: accepting, clientContactEmail: email });
    track('booking_accepting_requests_changed', { accepting });
  };

  const commonRanges = onDays[0]?.ranges ?? [{ startHour: 9, endHour: 18 }];
  const setAllRanges = (ranges: HourRange[]) => set({ days: draft.days.map((d) => (d.on ? { ...d, ranges } : d)) });

  const saveKeys = (e: React.KeyboardEvent) => {
    if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) save();
  };
  const body = (
    <div className={css.form}>
      {p.inline ? null : <DialogTitle>{S.settingsTitle}</DialogTitle>}
      <Tabs
        value={tab}
        onValueChange={(v) => {
          setTab(v as SettingsTab);
          p.onTab?.(v as SettingsTab);
        }}
      >
        <TabsList>
          <TabsTrigger value="work">{S.tabWork}</TabsTrigger>
          <TabsTrigger value="sessions">{S.tabSessions}</TabsTrigger>
          <TabsTrigger value="booking">{S.tabBooking}</TabsTrigger>
          <TabsTrigger value="sync">{S.tabSync}</TabsTrigger>
        </TabsList>
        <TabsContent value="work" className={css.settingsBody}>
          <strong>{S.workingHours}</strong>
          <label className={css.dayRow}>
            <Switch checked={perDay} onCheckedChange={setPerDay} aria-label={S.differentHours} />
            <span>{S.differentHours}</span>
          </label>
          {perDay ? (
            draft.days.map((d, i) => (
              <div key={i} className={css.dayRow} data-testid="day-row">
                <Switch checked={d.on} onCheckedChange={(on) => setDay(i, { ...d, on })} aria-label={formatWeekdayShort(addDays(MONDAY, i), locale)} />
                <span style={{ width: 40 }}>{formatWeekdayShort(addDays(MONDAY, i), locale)}</span>
                {d.on ? (
                  <>
                    <Ranges S={S} ranges={d.ranges} invalid={errors.days[i]} onChange={(ranges) => setDay(i, { ...d, ranges })} />
                    <Button size="small" variant="ghost" onClick={() => setAllRanges(d.ranges)}>
                      {S.copyToAll}
                    </Button>
                  </>
                ) : (
                  <span className={css.muted}>{S.dayOff}</span>
                )}
              </div>
            ))
          ) : (
            <>
              <div className={css.weekdays} role="group" aria-label={S.workingHours}>
                {draft.days.map((d, i) => (
                  <button
                    key={i}
                    type="button"
                    className={css.weekday}
                    aria-pressed={d.on}
                    aria-label={formatWeekdayShort(addDays(MONDAY, i), locale)}
                    onClick={() => setDay(i, d.on ? { ...d, on: false } : { on: true, ranges: commonRanges })}
                  >
                    {formatWeekdayShort(addDays(MONDAY, i), locale).slice(0, 2)}
                  </button>
                ))}
              </div>
              <Ranges S={S} ranges={commonRanges} invalid={errors.days.some(Boolean)} onChange={setAllRanges} />
            </>
          )}
          <strong>{S.timeOff}</strong>
          {draft.timeOff.map((t, i) => (
            <div key={i} className={css.rangeRow} data-testid="time-off-row">
              <input type="date" className={css.input} aria-label={S.timeOffFrom} value={t.fromDateKey} onChange={(e) => e.target.value && set({ timeOff: draft.timeOff.map((x, j) => (j === i ? { ...x, fromDateKey: e.target.value } : x)) })} />
              <input type="date" className={css.input} aria-label={S.timeOffTo} aria-invalid={errors.timeOff[i] || undefined} value={t.toDateKey} onChange={(e) => e.target.value && set({ timeOff: draft.timeOff.map((x, j) => (j === i ? { ...x, toDateKey: e.target.value } : x)) })} />
              <input className={css.input} aria-label={S.label} value={t.label} onChange={(e) => set({ timeOff: draft.timeOff.map((x, j) => (j === i ? { ...x, label: e.target.value } : x)) })} />
              <button type="button" className={css.iconButton} aria-label={S.removeTimeOff} onClick={() => set({ timeOff: draft.timeOff.filter((_, j) => j !== i) })}>
                <X size={14} />
              </button>
            </div>
          ))}
          {errors.timeOff.some(Boolean) ? <span className={css.error}>{S.endBeforeStart}</span> : null}
          <div className={css.footer} style={{ justifyContent: 'flex-start' }}>
            {[
              [S.addTimeOff, todayKey(), todayKey()],
              [S.thisWeek, mondayOf(todayKey()), addDays(mondayOf(todayKey()), 6)],
              [S.nextWeek, addDays(mondayOf(todayKey()), 7), addDays(mondayOf(todayKey()), 13)],
            ].map(([label, from, to]) => (
              <Button key={label} size="small" variant="outline" onClick={() => set({ timeOff: [...draft.timeOff, { fromDateKey: from, toDateKey: to, label: S.timeOffDefaultLabel }] })}>
                {label}
              </Button>
            ))}
          </div>
          <strong>{S.holidays}</strong>
          <label className={css.dayRow}>
            <Switch checked={draft.blockHolidays} onCheckedChange={(blockHolidays) => set({ blockHolidays })} aria-label={S.noSessionsOnHolidays} />
            <span>{S.noSessionsOnHolidays}</span>
          </label>
        </TabsContent>
        <TabsContent value="sessions" className={css.settingsBody}>
          <Choice label={S.defaultDuration} value={String(draft.sessionDurationMin)} options={numberOptions(DURATIONS, draft.sessionDurationMin, (n) => formatTemplate(S.minutes, { n }))} onChange={(v) => set({ sessionDurationMin: Number(v) })} />
          <Choice label={S.buffer} value={String(draft.bufferMin)} options={numberOptions(BUFFERS, draft.bufferMin, (n) => (n === 0 ? S.none : formatTemplate(S.minutes, { n })))} onChange={(v) => set({ bufferMin: Number(v) })} />
          <Choice label={S.granularity} value={String(draft.gridStepMin)} options={numberOptions(STEPS, draft.gridStepMin, (n) => formatTemplate(S.minutes, { n }))} onChange={(v) => set({ gridStepMin: Number(v) })} />
        </TabsContent>
        <TabsContent value="booking" className={css.settingsBody}>
          <BookingTab {...p} draft={draft} set={set} errors={errors} onBooking={setBooking} />
        </TabsContent>
        <TabsContent value="sync" className={css.settingsBody}>
          <SyncTab S={S} locale={locale} client={p.client} userId={p.userId} backendUrl={p.backendUrl} />
        </TabsContent>
      </Tabs>
      <DialogActions className={css.footer}>
        {hasErrors(errors) ? <span className={css.error}>{S.fixErrors}</span> : null}
        {p.inline ? null : (
          <Button variant="outline" onClick={close}>
            {S.cancel}
          </Button>
        )}
        <Button onClick={save} disabled={!canSave} data-testid="settings-save">
          {S.save}
        </Button>
      </DialogActions>
    </div>
  );
  if (p.inline) {
    return (
      <div data-testid="schedule-settings-inline" onKeyDown={saveKeys}>
        {body}
      </div>
    );
  }
  return (
    <Dialog open onOpenChange={(o) => !o && close()}>
      <DialogContent aria-describedby={undefined} className={css.dialogWide} data-testid="settings-dialog" onKeyDown={saveKeys}>
        {body}
      </DialogContent>
      {askDiscard ? (
        <AlertDialog open onOpenChange={(o) => !o && setAskDiscard(false)}>
          <AlertDialogContent>
            <AlertDialogTitle>{S.discardTitle}</AlertDialogTitle>
            <AlertDialogDescription className="vt-sr-only">{S.discardTitle}</AlertDialogDescription>
            <div className={css.footer}>
              <AlertDialogCancel asChild>
                <Button variant="outline">{S.keepEditing}</Button>
              </AlertDialogCancel>
              <Button onClick={p.onClose}>{S.discard}</Button>
            </div>
          </AlertDialogContent>
        </AlertDialog>
      ) : null}
    </Dialog>
  );
}

function Ranges({ S, ranges, invalid, onChange }: { S: ScheduleStrings; ranges: HourRange[]; invalid: boolean; onChange: (r: HourRange[]) => void }) {
  const hours = Array.from({ length: 25 }, (_, h) => h);
  const put = (i: number, r: HourRange) => onChange(ranges.map((x, j) => (j === i ? r : x)));
  return (
    <div className={css.section} style={{ flex: 1 }}>
      {ranges.map((r, i) => (
        <div key={i} className={css.rangeRow}>
          <Choice label={S.start} value={String(r.startHour)} options={numberOptions(hours.slice(0, 24), r.startHour, hourLabel)} onChange={(v) => put(i, { ...r, startHour: Number(v) })} />
          <Choice label={S.end} value={String(r.endHour)} options={numberOptions(hours.slice(1), r.endHour, hourLabel)} onChange={(v) => put(i, { ...r, endHour: Number(v) })} />
          {ranges.length > 1 ? (
            <button type="button" className={css.iconButton} aria-label={S.removeRange} onClick={() => onChange(ranges.filter((_, j) => j !== i))}>
              <X size={14} />
            </button>
          ) : null}
        </div>
      ))}
      {invalid ? <span className={css.error}>{S.rangeError}</span> : null}
      <Button size="small" variant="ghost" style={{ alignSelf: 'flex-start' }} onClick={() => onChange([...ranges, nextRange(ranges)])}>
        {S.addWorkingHours}
      </Button>
    </div>
  );
}

type BookingProps = Props & {
  draft: ScheduleSettings;
  set: (p: Partial<ScheduleSettings>) => void;
  errors: ReturnType<typeof settingsErrors>;
  onBooking: (on: boolean) => void;
};

function BookingTab({ S, locale, draft, set, errors, onBooking, links, onShareLink, client, userId, backendUrl, accountEmail }: BookingProps) {
  const [url, setUrl] = useState<string | null>(null);
  const [confirmReplace, setConfirmReplace] = useState(false);
  const [waiting, setWaiting] = useState(0);
  const [agreement, setAgreement] = useState<Agreement | null>(null);
  const [askAgreement, setAskAgreement] = useState(false);
  const [confirmWithdraw, setConfirmWithdraw] = useState(false);
  const file = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!draft.acceptingRequests) return;
    void links?.findOrCreate().then((r) => ('url' in r ? setUrl(r.url) : showToast({ color: 'critical', message: S.linkLoadFailed })));
    if (client && userId) {
      void waitingListCount(client, userId).then(setWaiting, () => setWaiting(0));
      void currentAgreement(client, userId).then(
        (a) => {
          setAgreement(a);
          setAskAgreement(!!a);
        },
        () => undefined,
      );
    }
  }, [draft.acceptingRequests, links, client, userId, S.linkLoadFailed]);

  if (!draft.acceptingRequests) {
    return (
      <>
        <p className={css.muted}>{S.bookingOffBody}</p>
        <Button onClick={() => onBooking(true)} data-testid="booking-on">
          {S.turnOnBooking}
        </Button>
      </>
    );
  }
  const hours = (n: number) => formatPlural(locale, n, S.hoursValue);
  const replace = async () => {
    setConfirmReplace(false);
    const r = await links?.replace();
    if (r && 'url' in r) {
      setUrl(r.url);
      track('booking_link_replaced');
    } else showToast({ color: 'critical', message: S.linkReplaceFailed });
  };
  const upload = async (f: File | undefined) => {
    if (!f || !client || !userId) return;
    const r = await uploadAgreement(client, userId, f);
    if (r.ok) setAgreement(r.agreement);
    else showToast({ color: 'critical', message: r.reason === 'size' ? S.rejectedSize : r.reason === 'type' ? S.rejectedType : S.uploadFailed });
  };
  const openAgreement = async () => {
    if (!client || !agreement) return;
    try {
      await openOutsideLink(await agreementPreviewUrl(client, agreement));
    } catch {
      showToast({ color: 'critical', message: S.openFailed });
    }
  };
  return (
    <>
      <strong>{S.bookingPage}</strong>
      <div className={css.rangeRow}>
        <input className={css.input} readOnly value={url ?? ''} aria-label={S.bookingPage} />
        <Button size="small" variant="outline" onClick={onShareLink} disabled={!url}>
          {S.copyLink}
        </Button>
        <Button size="small" variant="ghost" onClick={() => url && void openOutsideLink(url)} disabled={!url}>
          {S.open}
        </Button>
        <Button size="small" variant="ghost" onClick={() => setConfirmReplace(true)} disabled={!url}>
          {S.replaceLink}
        </Button>
      </div>
      {confirmReplace ? (
        <div className={css.rangeRow} role="alert">
          <span>{S.replaceLinkConfirm}</span>
          <Button size="small" onClick={() => void replace()}>
            {S.confirmAction}
          </Button>
          <Button size="small" variant="ghost" onClick={() => setConfirmReplace(false)}>
            {S.cancel}
          </Button>
        </div>
      ) : null}
      <span className={css.hint}>{S.linkSecurityHint}</span>
      <Choice label={S.replyTime} value={String(draft.responseHours)} options={numberOptions(REPLY, draft.responseHours, (n) => (n === 0 ? S.dontShow : hours(n)))} onChange={(v) => set({ responseHours: Number(v) })} />
      <label className="vt-field">
        <span>{S.emailForClients}</span>
        <input className={css.input} value={draft.clientContactEmail} placeholder={accountEmail} aria-invalid={errors.email || undefined} onChange={(e) => set({ clientContactEmail: e.target.value })} />
        {errors.email ? <span className={css.error}>{S.invalidEmail}</span> : null}
      </label>
      <strong>{S.whereSessions}</strong>
      <SegmentedControl
        label={S.format}
        value={draft.sessionFormats}
        onChange={(sessionFormats) => set({ sessionFormats })}
        options={[
          { value: 'online', label: S.formatOnline },
          { value: 'office', label: S.formatOffice },
          { value: 'both', label: S.formatBoth },
        ]}
      />
      {draft.sessionFormats !== 'online' ? (
        <label className="vt-field">
          <span>{S.officeAddress}</span>
          <input className={css.input} maxLength={300} value={draft.officeAddress} aria-invalid={errors.office || undefined} onChange={(e) => set({ officeAddress: e.target.value })} />
          {errors.office ? <span className={css.error}>{S.officeRequired}</span> : null}
        </label>
      ) : null}
      <strong>{S.workload}</strong>
      <div className={css.formRow}>
        <Choice label={S.maxPerDay} value={String(draft.maxPerDay)} options={numberOptions(Array.from({ length: 12 }, (_, i) => i + 1), draft.maxPerDay, String)} onChange={(v) => set({ maxPerDay: Number(v) })} />
        <Choice label={S.maxPerWeek} value={String(draft.maxPerWeek)} options={numberOptions(PER_WEEK, draft.maxPerWeek, String)} onChange={(v) => set({ maxPerWeek: Number(v) })} />
      </div>
      <strong>{S.whenBook}</strong>
      <div className={css.formRow}>
        <Choice
          label={S.horizon}
          value={String(draft.horizonDays)}
          options={numberOptions(HORIZONS, draft.horizonDays, (n) => ({ 7: S.horizon7, 14: S.horizon14, 30: S.horizon30, 60: S.horizon60, 90: S.horizon90 })[n] ?? String(n))}
          onChange={(v) => set({ horizonDays: Number(v) })}
        />
        <Choice label={S.minNotice} value={String(draft.leadTimeHours)} options={numberOptions(NOTICE, draft.leadTimeHours, (n) => (n === 0 ? S.none : hours(n)))} onChange={(v) => set({ leadTimeHours: Number(v) })} />
      </div>
      {waiting > 0 ? (
        <span>
          {S.waitingList}: {waiting}
        </span>
      ) : null}
      <strong>{S.cancelRules}</strong>
      <div className={css.formRow}>
        <Choice label={S.cancellationNotice} value={String(draft.cancellationNoticeHours)} options={numberOptions(CANCEL, draft.cancellationNoticeHours, (n) => (n === 0 ? S.noLimit : n === 168 ? S.oneWeek : hours(n)))} onChange={(v) => set({ cancellationNoticeHours: Number(v) })} />
        <Choice label={S.rescheduleNotice} value={String(draft.rescheduleNoticeHours)} options={numberOptions(RESCHEDULE, draft.rescheduleNoticeHours, (n) => (n === 0 ? S.noLimit : hours(n)))} onChange={(v) => set({ rescheduleNoticeHours: Number(v) })} />
      </div>
      <strong>{S.agreementTitle}</strong>
      <label className={css.dayRow}>
        <Switch
          checked={askAgreement}
          aria-label={S.askAgreement}
          onCheckedChange={(on) => (on || !agreement ? setAskAgreement(on) : setConfirmWithdraw(true))}
        />
        <span>{S.askAgreement}</span>
      </label>
      {confirmWithdraw && agreement && client ? (
        <div className={css.rangeRow} role="alert">
          <span>{S.removeAgreementConfirm}</span>
          <Button
            size="small"
            onClick={() => {
              setConfirmWithdraw(false);
              void withdrawAgreement(client, agreement.id).then(
                () => (setAgreement(null), setAskAgreement(false)),
                () => showToast({ color: 'critical', message: S.settingsSaveFailed }),
              );
            }}
          >
            {S.confirmAction}
          </Button>
          <Button size="small" variant="ghost" onClick={() => setConfirmWithdraw(false)}>
            {S.cancel}
          </Button>
        </div>
      ) : null}
      <input ref={file} type="file" accept="application/pdf" hidden onChange={(e) => void upload(e.target.files?.[0])} />
      {askAgreement && !agreement ? (
        <>
          <span className={css.hint}>{S.uploadHint}</span>
          <Button size="small" variant="outline" style={{ alignSelf: 'flex-start' }} onClick={() => file.current?.click()}>
            {S.uploadPdf}
          </Button>
        </>
      ) : null}
      {agreement ? (
        <>
          <span>
            {agreement.originalName} · {formatTemplate(S.agreementVersion, { n: agreement.version })}
          </span>
          <div className={css.footer} style={{ justifyContent: 'flex-start' }}>
            <Button size="small" variant="outline" onClick={() => void openAgreement()}>
              {S.open}
            </Button>
            <Button size="small" variant="outline" onClick={() => file.current?.click()}>
              {S.replace}
            </Button>
            <Button size="small" variant="ghost" onClick={() => void navigator.clipboard.writeText(agreementPublicUrl(backendUrl, agreement.publicToken)).catch(() => undefined)}>
              {S.copyLink}
            </Button>
          </div>
          <span className={css.hint}>{S.replaceHint}</span>
        </>
      ) : null}
      <Button variant="ghost" style={{ alignSelf: 'flex-start', color: 'var(--vt-critical)' }} onClick={() => onBooking(false)}>
        {S.turnOffBooking}
      </Button>
    </>
  );
}

function SyncTab({ S, locale, client, userId, backendUrl }: { S: ScheduleStrings; locale: string; client: SupabaseClient | null; userId: string | null; backendUrl: string }) {
  const [feed, setFeed] = useState<CalendarFeed | null>(null);
  const [ask, setAsk] = useState<'replace' | 'off' | null>(null);
  useEffect(() => {
    if (client && userId) void readFeed(client, userId).then(setFeed, () => undefined);
  }, [client, userId]);
  if (!client || !userId) return null;
  const fail = (message: string) => () => showToast({ color: 'critical', message });
  if (!feed?.enabled) {
    return (
      <>
        <strong>{S.calendarSync}</strong>
        <p className={css.muted}>{S.syncOffBody}</p>
        <Button onClick={() => void enableFeed(client, userId, locale).then(setFeed, fail(S.syncEnableFailed))}>{S.turnOnSync}</Button>
      </>
    );
  }
  const address = feedAddress(backendUrl, feed.token);
  const sample = { name: 'Anna Karenina', initials: 'A. K.', none: S.sampleSession }[feed.privacyLevel];
  const setPrivacy = (level: FeedPrivacy) => {
    const before = feed;
    setFeed({ ...feed, privacyLevel: level });
    void setFeedPrivacy(client, userId, level, locale).catch(() => {
      setFeed(before);
      fail(S.settingsSaveFailed)();
    });
  };
  return (
    <>
      <strong>{S.calendarSync}</strong>
      <div className={css.footer} style={{ justifyContent: 'flex-start' }}>
        <Button size="small" onClick={() => void openBuiltLink(webcalAddress(address))}>
          {S.addApple}
        </Button>
        <Button size="small" onClick={() => void openBuiltLink(googleAddByUrl(address))}>
          {S.addGoogle}
        </Button>
      </div>
      <p className={css.muted}>{S.syncOffBody}</p>
      <div className={css.rangeRow}>
        <span>{S.anotherCalendar}</span>
        <Button size="small" variant="outline" onClick={() => void navigator.clipboard.writeText(address).catch(fail(S.linkCopyFailed))}>
          {S.copyLink}
        </Button>
      </div>
      <div className={css.row} style={{ cursor: 'default' }}>
        <span className={css.rowTime}>15:00 – 15:50</span>
        <span className={css.rowName}>{sample}</span>
      </div>
      <SegmentedControl
        label={S.showClientName}
        value={feed.privacyLevel}
        onChange={setPrivacy}
        options={[
          { value: 'name', label: S.fullName },
          { value: 'initials', label: S.initials },
          { value: 'none', label: S.noName },
        ]}
      />
      <span className={css.hint}>{S.syncLagHint}</span>
      <span className={css.hint}>{S.syncSecurityHint}</span>
      {ask ? (
        <div className={css.rangeRow} role="alert">
          <span>{ask === 'replace' ? S.replaceLinkConfirm : S.turnOffSync}</span>
          <Button
            size="small"
            onClick={() => {
              setAsk(null);
              if (ask === 'replace') void replaceFeedToken(client, userId, locale).then((token) => setFeed({ ...feed, token }), fail(S.settingsSaveFailed));
              else void disableFeed(client, userId).then(() => setFeed({ ...feed, enabled: false }), fail(S.settingsSaveFailed));
            }}
          >
            {S.confirmAction}
          </Button>
          <Button size="small" variant="ghost" onClick={() => setAsk(null)}>
            {S.cancel}
          </Button>
        </div>
      ) : (
        <div className={css.footer} style={{ justifyContent: 'flex-start' }}>
          <Button size="small" variant="ghost" onClick={() => setAsk('replace')}>
            {S.replaceLink}
          </Button>
          <Button size="small" variant="ghost" onClick={() => setAsk('off')}>
            {S.turnOffSync}
          </Button>
        </div>
      )}
    </>
  );
}

