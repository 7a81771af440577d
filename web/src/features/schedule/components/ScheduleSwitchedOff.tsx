// The Schedule tab while the section is off: a sample week of the therapist's own clients, what the
// schedule offers, and the switch that turns it on.
import { Check } from 'lucide-react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Switch } from '@/ui/Switch';
import { addDays, mondayOf, todayKey, weekdayIndex } from '../lib/dates';
import { formatTimeOfDay, formatWeekdayShort } from '../lib/format';
import { hiddenName } from '../lib/hiddenNames';
import { eventColor, eventHue } from '../lib/eventColors';
import { css } from './styles';

const ROW = 44;
const FIRST_HOUR = 9;
const HOURS = 6;

interface Props {
  strings: Strings;
  locale: string;
  /** The therapist's clients, newest first. */
  clientNames: string[];
  dark: boolean;
  busy: boolean;
  onTurnOn: () => void;
}

export function ScheduleSwitchedOff({ strings, locale, clientNames, dark, busy, onTurnOn }: Props) {
  const T = strings.sectionToggles.schedule;
  const today = todayKey();
  // The working week shown: this one, or the next when today is a weekend day.
  const monday = weekdayIndex(today) === 6 ? addDays(today, 1) : mondayOf(today);
  const days = Array.from({ length: 5 }, (_, i) => addDays(monday, i));
  const samples = [T.sample1, T.sample2, T.sample3, T.sample4];
  const names = samples.map((s, i) => (clientNames[i] ? hiddenName(clientNames[i]) : s));
  const items = [
    { day: 0, start: 9 * 60, name: names[0] },
    { day: 1, start: 11 * 60, name: names[1] },
    { day: 2, start: 10 * 60, name: names[2] },
    { day: 2, start: 13 * 60, name: names[3] },
    { day: 3, start: 12 * 60, name: names[0], pending: true },
    { day: 4, start: 9 * 60 + 30, name: names[1] },
  ];
  return (
    <div className={css.page} data-testid="schedule-off">
      <header className={css.header}>
        <h1 className={css.title}>{T.title}</h1>
        <Switch checked={false} disabled={busy} aria-label={T.switchAria} onCheckedChange={(on) => on && onTurnOn()} />
      </header>
      <div className={css.agenda}>
        <div className={css.grid} style={{ height: HOURS * ROW + 28, border: '1px solid var(--vt-border)', borderRadius: 12, overflow: 'hidden' }} aria-hidden>
          <div className={css.hours} style={{ paddingTop: 28 }}>
            {Array.from({ length: HOURS }, (_, i) => (
              <span key={i} className={css.hourLabel} style={{ top: 28 + i * ROW + 8 }}>
                {formatTimeOfDay((FIRST_HOUR + i) * 60, locale)}
              </span>
            ))}
          </div>
          {days.map((d, di) => (
            <div key={d} className={css.dayCol}>
              <div className={css.dayHead} style={{ height: 28 }}>
                {formatWeekdayShort(d, locale)} {Number(d.slice(8))}
              </div>
              {items
                .filter((it) => it.day === di)
                .map((it) => {
                  const hue = eventHue(it.name);
                  return (
                    <div
                      key={it.start}
                      className={css.card}
                      data-look={it.pending ? 'pending' : 'client'}
                      style={{
                        top: 28 + ((it.start - FIRST_HOUR * 60) / 60) * ROW + 2,
                        height: ROW - 4,
                        left: 2,
                        right: 2,
                        background: it.pending ? 'transparent' : eventColor(hue, 'background', dark),
                        borderColor: eventColor(hue, it.pending ? 'tentative' : 'border', dark),
                        color: eventColor(hue, 'text', dark),
                      }}
                    >
                      <span className={css.cardTitle}>{it.name}</span>
                      {it.pending ? <span className={css.cardSub}>{T.callout}</span> : null}
                    </div>
                  );
                })}
            </div>
          ))}
        </div>
        <p>{T.lead}</p>
        <ul className={css.list} style={{ maxHeight: 'none' }}>
          {[T.b1, T.b2, T.b3, T.b4].map((b) => (
            <li key={b} className={css.dayRow}>
              <Check size={16} aria-hidden /> {b}
            </li>
          ))}
        </ul>
        <Button onClick={onTurnOn} disabled={busy} style={{ alignSelf: 'flex-start' }} data-testid="schedule-turn-on">
          {T.turnOn}
        </Button>
      </div>
    </div>
  );
}
