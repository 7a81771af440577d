// The texts and colours an item shows on the calendar.
import { formatPlural, formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { eventColor, eventHue } from './eventColors';
import { HIDDEN_PRICE, shownName } from './hiddenNames';
import type { Occurrence, RepeatRule } from './types';

export function subtitle(o: Occurrence, S: ScheduleStrings): string {
  if (o.kind === 'block') return S.unavailable;
  if (o.booking) return S.bookingRequest;
  if (o.status === 'pending') return S.needsConfirmation;
  if (o.status === 'declined') return S.cancelled;
  return formatTemplate(S.minutesSub, { n: o.durationMin });
}

export function itemTitle(o: Occurrence, S: ScheduleStrings, hidden: boolean): string {
  if (o.kind === 'block') return o.clientName || S.blocked;
  return shownName(o.clientName, hidden);
}

export function repeatSummary(rule: RepeatRule | null, S: ScheduleStrings, locale: string): string | null {
  if (!rule) return null;
  switch (rule.kind) {
    case 'weekly':
      return S.repeatsWeekly;
    case 'biweekly':
      return S.repeatsBiweekly;
    case 'monthly':
      return S.repeatsMonthly;
    case 'yearly':
      return S.repeatsYearly;
    default: {
      const every = Math.max(1, rule.every);
      if (every === 1) return { day: S.everyDay, week: S.everyWeek, month: S.everyMonth, year: S.everyYear }[rule.unit];
      return formatPlural(locale, every, { day: S.everyDays, week: S.everyWeeks, month: S.everyMonths, year: S.everyYears }[rule.unit]);
    }
  }
}

const PLATFORMS: Record<string, string> = { google_meet: 'Google Meet', zoom: 'Zoom' };

export function placeText(o: Occurrence, S: ScheduleStrings): string {
  if (o.mode === 'offline') return o.location ? formatTemplate(S.inPersonAt, { address: o.location }) : S.inPerson;
  if (o.booking) return PLATFORMS[o.booking.platform] ?? S.onlineSession;
  const link = o.videoLink ?? '';
  if (/meet\.google\.com/iu.test(link)) return 'Google Meet';
  if (/zoom\.us/iu.test(link)) return 'Zoom';
  return S.onlineSession;
}

export function priceText(price: number | null, symbol: string, hidden: boolean): string | null {
  if (price === null) return null;
  return hidden ? HIDDEN_PRICE : `${symbol}${price}`;
}

export type ItemLook = 'block' | 'declined' | 'past' | 'pending' | 'client';

export function itemLook(o: Occurrence, over: boolean): ItemLook {
  if (o.kind === 'block') return 'block';
  if (o.status === 'declined') return 'declined';
  if (o.status === 'pending') return 'pending';
  return over ? 'past' : 'client';
}

/** Inline colours of a client-coloured item; the neutral looks come from the style sheet. */
export function itemColors(o: Occurrence, look: ItemLook, dark: boolean): Record<string, string> {
  const hue = eventHue(o.clientId || o.clientName);
  if (look === 'client') {
    return {
      background: eventColor(hue, 'background', dark),
      borderColor: eventColor(hue, 'border', dark),
      color: eventColor(hue, 'text', dark),
      '--vt-sch-accent': eventColor(hue, 'accent', dark),
    };
  }
  if (look === 'pending') return { borderColor: eventColor(hue, 'tentative', dark), color: eventColor(hue, 'text', dark) };
  return {};
}
