// The appointment editor: client, time, repeat, meeting and price of a new or changed appointment,
// or the span of blocked time.
import { useMemo, useState, type KeyboardEvent } from 'react';
import { Copy, X } from 'lucide-react';
import { formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { type Provider, PROVIDER_NAMES, linkProvider } from '../api/meetingHub';
import { currencyLabel, currencySymbol } from '../lib/currency';
import { type DateKey, addDays, daysBetween } from '../lib/dates';
import { dateFormatter, formatTimeOfDay } from '../lib/format';
import { type AppointmentForm, type RepeatChoice, digitsOnly, startCustom } from '../lib/repeatForm';
import type { RuleEnd, RuleUnit } from '../lib/types';
import { Choice, numberOptions } from './Choice';
import type { PageClient } from './viewTypes';
import { css } from './styles';

export interface EditorInit {
  mode: 'create' | 'edit';
  form: AppointmentForm;
  /** Editing one occurrence of a series: the repeat choice is hidden. */
  hideRepeat: boolean;
}

export interface MeetingHubState {
  connected: Record<Provider, boolean>;
  createLink: (provider: Provider, form: AppointmentForm) => Promise<string>;
  openIntegrations: (form: AppointmentForm) => void;
  errorText: (e: unknown, provider: Provider) => string;
}

interface Props {
  S: ScheduleStrings;
  locale: string;
  init: EditorInit;
  clients: PageClient[];
  stepMin: number;
  currency: string;
  currencies: string[];
  addresses: string[];
  hub: MeetingHubState;
  onCurrency: (code: string) => void;
  onManageCurrencies: (() => void) | null;
  onForgetAddress: (a: string) => void;
  onAddClient: ((form: AppointmentForm) => void) | null;
  onSubmit: (form: AppointmentForm) => void;
  onDelete: (() => void) | null;
  onClose: () => void;
  copy: (text: string) => void;
}

const DURATIONS = [30, 45, 60, 90, 120];
const ADD_CLIENT = '__add__';
const isSubmitKey = (e: KeyboardEvent) => e.key === 'Enter' && (e.metaKey || e.ctrlKey);

export function AppointmentEditor(p: Props) {
  const { S, locale } = p;
  const [f, setF] = useState<AppointmentForm>(p.init.form);
  const [custom, setCustom] = useState<{ before: RepeatChoice; draft: AppointmentForm } | null>(null);
  const [linkError, setLinkError] = useState<string | null>(null);
  const [linkBusy, setLinkBusy] = useState(false);
  const set = (patch: Partial<AppointmentForm>) => setF((cur) => ({ ...cur, ...patch }));
  const step = Math.max(5, p.stepMin);
  const block = f.kind === 'block';
  const times = useMemo(() => Array.from({ length: Math.floor(1440 / step) }, (_, i) => i * step), [step]);
  const timeOptions = (current: number, withMidnight = false) =>
    numberOptions(withMidnight ? [...times, 1440] : times, current, (m) => (m === 1440 ? '24:00' : formatTimeOfDay(m, locale)));
  const canSubmit = block || !!f.clientId;
  const title = p.init.mode === 'create' ? null : block ? S.editBlock : S.editAppointment;

  const blockEnd = { dateKey: addDays(f.dateKey, Math.floor((f.startMin + f.durationMin) / 1440)), min: (f.startMin + f.durationMin) % 1440 };
  const setBlockEnd = (dateKey: DateKey, min: number) => set({ durationMin: Math.max(step, daysBetween(f.dateKey, dateKey) * 1440 + min - f.startMin) });

  const switchKind = (kind: 'appointment' | 'block') => {
    if (kind === f.kind) return;
    if (kind === 'block') set({ kind, clientId: null, clientName: f.clientName.trim() && f.clientId === null ? f.clientName : S.blocked });
    else set({ kind, clientId: p.clients[0]?.id ?? null, clientName: p.clients[0]?.name ?? '' });
  };

  const chooseRepeat = (v: string) => {
    const r = v as RepeatChoice;
    if (r === 'custom') setCustom({ before: f.repeat, draft: startCustom({ ...f, repeat: 'custom' }) });
    else set({ repeat: r });
  };

  const makeLink = async (provider: Provider) => {
    if (!p.hub.connected[provider]) {
      p.hub.openIntegrations(f);
      return;
    }
    setLinkBusy(true);
    setLinkError(null);
    try {
      set({ videoLink: await p.hub.createLink(provider, f) });
    } catch (e) {
      setLinkError(p.hub.errorText(e, provider));
    } finally {
      setLinkBusy(false);
    }
  };

  const submit = () => {
    if (canSubmit) p.onSubmit(f);
  };
  const ready = linkProvider(f.videoLink);
  const anyConnected = p.hub.connected.google || p.hub.connected.zoom;
  const matches = p.addresses.filter((a) => a.toLowerCase().includes(f.location.trim().toLowerCase()) && a !== f.location).slice(0, 5);

  return (
    <Dialog open onOpenChange={(o) => !o && p.onClose()}>
      <DialogContent aria-describedby={undefined} className={css.dialog} data-testid="appointment-editor" onKeyDown={(e) => isSubmitKey(e) && !custom && submit()}>
        <div className={css.form}>
          {title ? (
            <DialogTitle>{title}</DialogTitle>
          ) : (
            <>
              <DialogTitle className="vt-sr-only">{block ? S.editorBlock : S.editorNew}</DialogTitle>
              <SegmentedControl
                label={S.editorNew}
                value={f.kind}
                onChange={switchKind}
                options={[
                  { value: 'appointment', label: S.editorNew },
                  { value: 'block', label: S.editorBlock },
                ]}
              />
            </>
          )}

          {block ? (
            <label className="vt-field">
              <span>{S.label}</span>
              <input className={css.input} value={f.clientName} onChange={(e) => set({ clientName: e.target.value })} />
            </label>
          ) : p.clients.length === 0 ? (
            <div className="vt-field">
              <span>{S.client}</span>
              <Button variant="outline" disabled={!p.onAddClient} onClick={() => p.onAddClient?.(f)}>
                {S.addAClient}
              </Button>
            </div>
          ) : (
            <Choice
              label={S.client}
              testId="editor-client"
              value={f.clientId ?? ''}
              options={[
                ...p.clients.map((c) => ({ value: c.id, label: c.name })),
                ...(f.clientId && !p.clients.some((c) => c.id === f.clientId) ? [{ value: f.clientId, label: f.clientName }] : []),
                ...(p.onAddClient ? [{ value: ADD_CLIENT, label: S.addClientOption }] : []),
              ]}
              onChange={(v) => {
                if (v === ADD_CLIENT) p.onAddClient?.(f);
                else set({ clientId: v, clientName: p.clients.find((c) => c.id === v)?.name ?? f.clientName });
              }}
            />
          )}

          {block ? (
            <>
              <div className={css.formRow}>
                <label className="vt-field">
                  <span>{S.startDate}</span>
                  <input type="date" className={css.input} value={f.dateKey} onChange={(e) => e.target.value && set({ dateKey: e.target.value })} />
                </label>
                <Choice label={S.start} value={String(f.startMin)} options={timeOptions(f.startMin)} onChange={(v) => set({ startMin: Number(v) })} />
              </div>
              <div className={css.formRow}>
                <label className="vt-field">
                  <span>{S.endDate}</span>
                  <input type="date" className={css.input} value={blockEnd.dateKey} onChange={(e) => e.target.value && setBlockEnd(e.target.value, blockEnd.min)} />
                </label>
                <Choice label={S.end} value={String(blockEnd.min)} options={timeOptions(blockEnd.min)} onChange={(v) => setBlockEnd(blockEnd.dateKey, Number(v))} />
              </div>
            </>
          ) : (
            <div className={css.formRow}>
              <label className="vt-field">
                <span>{S.date}</span>
                <input type="date" data-testid="editor-date" className={css.input} value={f.dateKey} onChange={(e) => e.target.value && set({ dateKey: e.target.value })} />
              </label>
              <Choice label={S.start} testId="editor-start" value={String(f.startMin)} options={timeOptions(f.startMin)} onChange={(v) => set({ startMin: Number(v) })} />
              <Choice
                label={S.duration}
                value={String(f.durationMin)}
                options={numberOptions(DURATIONS, f.durationMin, (n) => formatTemplate(S.minutesSub, { n }))}
                onChange={(v) => set({ durationMin: Number(v) })}
              />
            </div>
          )}

          {p.init.hideRepeat ? null : (
            <div className={css.formRow}>
              <Choice
                label={S.repeat}
                testId="editor-repeat"
                value={f.repeat}
                options={[
                  { value: 'none', label: S.repeatNone },
                  { value: 'weekly', label: S.repeatWeekly },
                  { value: 'biweekly', label: S.repeatBiweekly },
                  { value: 'monthly', label: S.repeatMonthly },
                  { value: 'yearly', label: S.repeatYearly },
                  { value: 'custom', label: S.repeatCustom },
                ]}
                onChange={chooseRepeat}
              />
              {f.repeat !== 'none' && f.repeat !== 'custom' ? (
                <EndFields S={S} end={f.end} count={f.count} until={f.untilDateKey} unit={S.sessionsUnit} onChange={(end, count, untilDateKey) => set({ end, count, untilDateKey })} />
              ) : null}
            </div>
          )}

          {block ? null : (
            <>
              <div className={css.formRow}>
                <Choice
                  label={S.meeting}
                  value={f.mode}
                  options={[
                    { value: 'online', label: S.online },
                    { value: 'offline', label: S.inPerson },
                  ]}
                  onChange={(v) => set({ mode: v as 'online' | 'offline' })}
                />
                {f.mode === 'offline' ? (
                  <label className="vt-field" style={{ flex: 2 }}>
                    <span>{S.address}</span>
                    <input className={css.input} value={f.location} onChange={(e) => set({ location: e.target.value })} />
                  </label>
                ) : (
                  <label className="vt-field" style={{ flex: 2 }}>
                    <span>{S.videoLink}</span>
                    <span style={{ display: 'flex', gap: 4 }}>
                      <input className={css.input} value={f.videoLink} inputMode="url" onChange={(e) => set({ videoLink: e.target.value })} />
                      <button type="button" className={css.iconButton} aria-label={S.copyLink} disabled={!f.videoLink} onClick={() => p.copy(f.videoLink)}>
                        <Copy size={14} />
                      </button>
                    </span>
                  </label>
                )}
              </div>
              {f.mode === 'offline' && matches.length > 0 ? (
                <ul className={css.list} aria-label={S.address}>
                  {matches.map((a) => (
                    <li key={a} style={{ display: 'flex' }}>
                      <button type="button" className={css.option} onClick={() => set({ location: a })}>
                        {a}
                      </button>
                      <button type="button" className={css.iconButton} aria-label={S.forgetAddress} onClick={() => p.onForgetAddress(a)}>
                        <X size={12} />
                      </button>
                    </li>
                  ))}
                </ul>
              ) : null}
              {f.mode === 'online' ? (
                <div className={css.formRow} style={{ alignItems: 'center' }}>
                  <DropdownMenu>
                    <DropdownMenuTrigger asChild>
                      <Button variant="outline" size="small" disabled={linkBusy}>
                        {S.addConference}
                      </Button>
                    </DropdownMenuTrigger>
                    <DropdownMenuContent>
                      {(['google', 'zoom'] as Provider[]).map((pr) => (
                        <DropdownMenuItem key={pr} onSelect={() => void makeLink(pr)}>
                          {PROVIDER_NAMES[pr]}
                        </DropdownMenuItem>
                      ))}
                    </DropdownMenuContent>
                  </DropdownMenu>
                  <span className={css.hint} style={{ flex: 3 }}>
                    {ready ? formatTemplate(S.linkReady, { provider: PROVIDER_NAMES[ready] }) : anyConnected ? null : S.connectHint}
                  </span>
                </div>
              ) : null}
              {linkError ? (
                <div className={css.error} role="alert">
                  {linkError}{' '}
                  <Button size="small" variant="ghost" onClick={() => p.hub.openIntegrations(f)}>
                    {S.settings}
                  </Button>
                </div>
              ) : null}
              <div className={css.formRow}>
                <Choice
                  label={S.currency}
                  value={p.currency}
                  options={[
                    ...p.currencies.map((c) => ({ value: c, label: currencyLabel(c, locale) })),
                    ...(p.onManageCurrencies ? [{ value: '__more__', label: S.addMoreCurrencies }] : []),
                  ]}
                  onChange={(v) => (v === '__more__' ? p.onManageCurrencies?.() : p.onCurrency(v))}
                />
                <label className="vt-field">
                  <span>
                    {S.price} ({currencySymbol(p.currency)})
                  </span>
                  <input className={css.input} inputMode="numeric" placeholder="80" value={f.price} onChange={(e) => set({ price: digitsOnly(e.target.value) })} />
                </label>
              </div>
            </>
          )}

          <DialogActions className={css.footer}>
            {p.onDelete ? (
              <Button variant="ghost" onClick={p.onDelete} style={{ marginRight: 'auto', color: 'var(--vt-critical)' }}>
                {block ? S.remove : S.cancelAppointment}
              </Button>
            ) : null}
            <Button variant="outline" onClick={p.onClose}>
              {S.cancel}
            </Button>
            <Button onClick={submit} disabled={!canSubmit} data-testid="editor-submit">
              {p.init.mode === 'create' ? S.create : S.save}
            </Button>
          </DialogActions>
        </div>
      </DialogContent>
      {custom ? (
        <CustomRecurrence
          S={S}
          locale={locale}
          draft={custom.draft}
          onChange={(draft) => setCustom({ ...custom, draft })}
          onOk={() => {
            setF({ ...custom.draft, repeat: 'custom' });
            setCustom(null);
          }}
          onCancel={() => {
            set({ repeat: custom.before });
            setCustom(null);
          }}
        />
      ) : null}
    </Dialog>
  );
}

function EndFields({ S, end, count, until, unit, onChange }: { S: ScheduleStrings; end: RuleEnd; count: number; until: DateKey; unit: string; onChange: (end: RuleEnd, count: number, until: DateKey) => void }) {
  return (
    <>
      <Choice
        label={S.ends}
        value={end}
        options={[
          { value: 'never', label: S.endNever },
          { value: 'after', label: S.endAfter },
          { value: 'on', label: S.endOn },
        ]}
        onChange={(v) => onChange(v as RuleEnd, count, until)}
      />
      {end === 'after' ? (
        <label className="vt-field">
          <span>{unit}</span>
          <input className={css.input} inputMode="numeric" value={String(count)} onChange={(e) => onChange(end, Math.max(1, Number(digitsOnly(e.target.value)) || 1), until)} />
        </label>
      ) : null}
      {end === 'on' ? (
        <label className="vt-field">
          <span>{S.endOn}</span>
          <input type="date" className={css.input} value={until} onChange={(e) => e.target.value && onChange(end, count, e.target.value)} />
        </label>
      ) : null}
    </>
  );
}

const WEEKDAY_BASE = '2024-01-01'; // a Monday

function CustomRecurrence({ S, locale, draft, onChange, onOk, onCancel }: { S: ScheduleStrings; locale: string; draft: AppointmentForm; onChange: (f: AppointmentForm) => void; onOk: () => void; onCancel: () => void }) {
  const set = (patch: Partial<AppointmentForm>) => onChange({ ...draft, ...patch });
  const fmt = dateFormatter(locale, { weekday: 'narrow', timeZone: 'UTC' });
  return (
    <Dialog open onOpenChange={(o) => !o && onCancel()}>
      <DialogContent aria-describedby={undefined} className={css.dialog} data-testid="custom-recurrence" onKeyDown={(e) => isSubmitKey(e) && (e.stopPropagation(), onOk())}>
        <div className={css.form}>
          <DialogTitle>{S.customTitle}</DialogTitle>
          <div className={css.formRow}>
            <label className="vt-field">
              <span>{S.every}</span>
              <input className={css.input} inputMode="numeric" value={String(draft.customEvery)} onChange={(e) => set({ customEvery: Math.max(1, Number(digitsOnly(e.target.value)) || 1) })} />
            </label>
            <Choice
              label={S.every}
              value={draft.customUnit}
              options={[
                { value: 'day', label: S.unitDay },
                { value: 'week', label: S.unitWeek },
                { value: 'month', label: S.unitMonth },
                { value: 'year', label: S.unitYear },
              ]}
              onChange={(v) => set({ customUnit: v as RuleUnit })}
            />
          </div>
          {draft.customUnit === 'week' ? (
            <div className={css.weekdays} role="group">
              {Array.from({ length: 7 }, (_, i) => i).map((i) => {
                const on = draft.customWeekdays.includes(i);
                return (
                  <button
                    key={i}
                    type="button"
                    className={css.weekday}
                    aria-pressed={on}
                    onClick={() => set({ customWeekdays: on ? draft.customWeekdays.filter((x) => x !== i) : [...draft.customWeekdays, i].sort() })}
                  >
                    {fmt.format(new Date(Date.parse(`${WEEKDAY_BASE}T00:00:00Z`) + i * 86_400_000))}
                  </button>
                );
              })}
            </div>
          ) : null}
          <div className={css.formRow}>
            <EndFields
              S={S}
              end={draft.customEnd}
              count={draft.customCount}
              until={draft.customUntilDateKey}
              unit={S.times}
              onChange={(customEnd, customCount, customUntilDateKey) => set({ customEnd, customCount, customUntilDateKey })}
            />
          </div>
          <DialogActions className={css.footer}>
            <Button variant="outline" onClick={onCancel}>
              {S.back}
            </Button>
            <Button onClick={onOk} data-testid="custom-ok">
              {S.ok}
            </Button>
          </DialogActions>
        </div>
      </DialogContent>
    </Dialog>
  );
}
