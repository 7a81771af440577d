// System notifications for new booking requests (main window only). The first list after start
// only marks what is there; later lists notify once per new request.
import { readJson, readLocal, writeLocal } from '@/lib/storage';

export const NOTIFIED_KEY = 'vantor:booking-request-notified';
export const NOTIFIED_KEEP = 200;

export interface NotifyPort {
  permitted: () => Promise<boolean>;
  send: (title: string, body: string) => Promise<void>;
}

export interface NotifierTexts {
  title: string;
  body: (count: number) => string;
}

export class BookingNotifier {
  private primed = false;
  private inFlight = new Set<string>();

  constructor(
    private readonly port: NotifyPort,
    private readonly texts: () => NotifierTexts,
    private readonly track: (event: string, props: Record<string, unknown>) => void,
  ) {}

  private stored(): string[] {
    const raw = readJson<unknown>(NOTIFIED_KEY);
    return Array.isArray(raw) ? raw.filter((x): x is string => typeof x === 'string') : [];
  }

  private store(ids: string[]): void {
    const next = [...this.stored().filter((x) => !ids.includes(x)), ...ids].slice(-NOTIFIED_KEEP);
    writeLocal(NOTIFIED_KEY, JSON.stringify(next));
  }

  async onList(ids: string[]): Promise<void> {
    if (!this.primed) {
      this.primed = true;
      this.store(ids);
      return;
    }
    const known = new Set(this.stored());
    const fresh = ids.filter((id) => !known.has(id) && !this.inFlight.has(id));
    if (fresh.length === 0) return;
    for (const id of fresh) this.inFlight.add(id);
    try {
      if (!(await this.port.permitted())) return;
      const t = this.texts();
      await this.port.send(t.title, t.body(fresh.length));
      this.store(fresh);
      this.track('booking_request_notification_shown', { count: fresh.length });
    } finally {
      for (const id of fresh) this.inFlight.delete(id);
    }
  }
}

/** The locale the notification speaks: the stored UI locale, English when none. */
export const storedLocale = () => readLocal('vantor:locale');
