// The main window's watch over new booking requests while signed in: the list is read now, every
// minute while visible and when the window comes back, and new requests raise a system notification.
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { invoke } from '@/desktop';
import { formatPlural, getStrings, isSupportedLocale } from '@/i18n';
import { fetchBookingRequests } from '../api/bookingRequests';
import { BookingNotifier, type NotifyPort, storedLocale } from './bookingNotifier';
import { BOOKING_REFRESH_MS } from './store';

const desktopPort: NotifyPort = {
  permitted: async () => (await invoke<boolean>('plugin:notification|is_permission_granted').catch(() => false)) === true,
  send: async (title, body) => {
    await invoke('plugin:notification|notify', { title, body });
  },
};

function texts() {
  const code = storedLocale();
  const locale = isSupportedLocale(code) ? code : 'en';
  const S = getStrings(locale).schedule;
  return { title: S.bookingNotificationTitle, body: (n: number) => (n === 1 ? S.bookingNotificationOne : formatPlural(locale, n, S.bookingNotificationMany)) };
}

/** Starts the watch; the returned function stops it. */
export function watchBookingRequests(client: SupabaseClient, userId: string, port: NotifyPort = desktopPort): () => void {
  const notifier = new BookingNotifier(port, texts, track);
  let run = 0;
  const refresh = async () => {
    const mine = (run += 1);
    try {
      const list = await fetchBookingRequests(client, userId);
      if (mine === run) await notifier.onList(list.map((r) => r.id));
    } catch {
      /* the next refresh tries again */
    }
  };
  const visible = () => document.visibilityState !== 'hidden';
  const timer = setInterval(() => visible() && void refresh(), BOOKING_REFRESH_MS);
  const onFocus = () => void refresh();
  const onVisibility = () => visible() && void refresh();
  window.addEventListener('focus', onFocus);
  document.addEventListener('visibilitychange', onVisibility);
  void refresh();
  return () => {
    clearInterval(timer);
    window.removeEventListener('focus', onFocus);
    document.removeEventListener('visibilitychange', onVisibility);
  };
}
