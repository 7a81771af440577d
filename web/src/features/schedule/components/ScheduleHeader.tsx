// The page header (a drag region of the window) and the navigation row under it.
import { type PointerEvent as ReactPointerEvent } from 'react';
import { ChevronLeft, ChevronRight, Eye, EyeOff, Link2, Settings } from 'lucide-react';
import { formatPlural, formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { loadWindowPlugin } from '@/desktop/plugins';
import { Button } from '@/ui/Button';
import { Popover, PopoverContent, PopoverTrigger } from '@/ui/Popover';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { type DateKey, addDays, isoWeekNumber, startOfWeek } from '../lib/dates';
import { addMonths, firstOfMonth } from '../lib/calendarNav';
import { formatMonthYear, formatWeekdayShort } from '../lib/format';
import type { ScheduleView } from '../lib/prefs';
import { css } from './styles';

interface Props {
  S: ScheduleStrings;
  locale: string;
  view: ScheduleView;
  narrow: boolean;
  hidden: boolean;
  bookingOn: boolean;
  periodTitle: string;
  cursor: DateKey;
  today: DateKey;
  mondayFirst: boolean;
  weekDays: DateKey[];
  cursorCount: number;
  requestCount: number;
  onToggleHidden: () => void;
  onSettings: () => void;
  onShare: () => void;
  onNew: () => void;
  onToday: () => void;
  onStep: (dir: -1 | 1) => void;
  onPick: (d: DateKey) => void;
  onView: (v: ScheduleView) => void;
  onRequests: () => void;
  pickerMonth: DateKey;
  onPickerMonth: (d: DateKey) => void;
}

/** Pressing the header outside its controls moves the window. */
function startWindowDrag(e: ReactPointerEvent) {
  if (e.button !== 0 || (e.target as Element).closest('button, a, input, select, textarea, [role="button"]')) return;
  void loadWindowPlugin().then((w) => w?.startDragging().catch(() => undefined));
}

export function ScheduleHeader(p: Props) {
  const { S, locale } = p;
  return (
    <>
      <header className={css.header} onPointerDown={startWindowDrag} data-testid="schedule-header">
        <h1 className={css.title}>{S.pageTitle}</h1>
        <button type="button" className={css.iconButton} aria-label={p.hidden ? S.privacyShowAria : S.privacyHideAria} aria-pressed={p.hidden} onClick={p.onToggleHidden} data-testid="privacy-toggle">
          {p.hidden ? <EyeOff size={16} /> : <Eye size={16} />}
        </button>
        <button type="button" className={css.iconButton} aria-label={S.settingsAria} onClick={p.onSettings} data-testid="schedule-settings">
          <Settings size={16} />
        </button>
        {p.bookingOn ? (
          <Button variant="outline" size="small" onClick={p.onShare}>
            <Link2 size={14} aria-hidden /> {S.shareLink}
          </Button>
        ) : null}
        <Button size="small" onClick={p.onNew} data-testid="new-appointment">
          {S.newAppointment}
        </Button>
      </header>
      <div className={css.navRow}>
        {p.narrow ? null : (
          <Button variant="outline" size="small" onClick={p.onToday}>
            {S.today}
          </Button>
        )}
        <button type="button" className={css.iconButton} aria-label={S.previous} onClick={() => p.onStep(-1)} data-testid="nav-prev">
          <ChevronLeft size={16} />
        </button>
        <button type="button" className={css.iconButton} aria-label={S.next} onClick={() => p.onStep(1)} data-testid="nav-next">
          <ChevronRight size={16} />
        </button>
        <Popover onOpenChange={(o) => o && p.onPickerMonth(firstOfMonth(p.cursor))}>
          <PopoverTrigger asChild>
            <button type="button" className={css.period} aria-label={`${p.periodTitle}. ${S.pickDateAria}`} data-testid="period-title">
              {p.periodTitle}
            </button>
          </PopoverTrigger>
          <PopoverContent>
            <MonthPicker S={S} locale={locale} month={p.pickerMonth} cursor={p.cursor} today={p.today} mondayFirst={p.mondayFirst} marked={p.view === 'week' ? p.weekDays : []} onMonth={p.onPickerMonth} onPick={p.onPick} />
          </PopoverContent>
        </Popover>
        {p.view === 'week' ? <span className={css.muted}>{formatTemplate(S.weekNumber, { n: isoWeekNumber(p.cursor) })}</span> : null}
        {p.view === 'agenda' ? <span className={css.muted}>{formatPlural(locale, p.cursorCount, S.sessionsCount)}</span> : null}
        {p.requestCount > 0 ? (
          <button type="button" className={css.warnBadge} onClick={p.onRequests} data-testid="requests-badge">
            {formatPlural(locale, p.requestCount, S.requestsWaiting)}
          </button>
        ) : null}
        <span className={css.spacer} />
        <SegmentedControl
          label={S.viewSwitchAria}
          value={p.view}
          onChange={p.onView}
          options={[
            { value: 'agenda', label: S.viewAgenda },
            { value: 'week', label: p.narrow ? S.viewDays : S.viewWeek },
            { value: 'month', label: S.viewMonth },
          ]}
        />
      </div>
    </>
  );
}

function MonthPicker({ S, locale, month, cursor, today, mondayFirst, marked, onMonth, onPick }: { S: ScheduleStrings; locale: string; month: DateKey; cursor: DateKey; today: DateKey; mondayFirst: boolean; marked: DateKey[]; onMonth: (d: DateKey) => void; onPick: (d: DateKey) => void }) {
  const start = startOfWeek(month, mondayFirst);
  const cells = Array.from({ length: 42 }, (_, i) => addDays(start, i));
  return (
    <div data-testid="month-picker">
      <div className={css.navRow} style={{ padding: '0 0 6px' }}>
        <button type="button" className={css.iconButton} aria-label={S.previous} onClick={() => onMonth(addMonths(month, -1))}>
          <ChevronLeft size={14} />
        </button>
        <strong style={{ flex: 1, textAlign: 'center' }}>{formatMonthYear(month, locale)}</strong>
        <button type="button" className={css.iconButton} aria-label={S.next} onClick={() => onMonth(addMonths(month, 1))}>
          <ChevronRight size={14} />
        </button>
      </div>
      <div className={css.monthPicker}>
        {cells.slice(0, 7).map((d) => (
          <span key={`h${d}`} className={css.muted} style={{ textAlign: 'center' }}>
            {formatWeekdayShort(d, locale)}
          </span>
        ))}
        {cells.map((d) => (
          <button
            key={d}
            type="button"
            className={css.pickDay}
            data-week={marked.includes(d) || undefined}
            data-other={!d.startsWith(month.slice(0, 7)) || undefined}
            aria-current={d === today ? 'date' : undefined}
            aria-pressed={d === cursor}
            onClick={() => onPick(d)}
          >
            {Number(d.slice(8))}
          </button>
        ))}
      </div>
    </div>
  );
}
