// The Telegram link's message settings: defaults, the agenda times offered, and what each change writes.

export interface TelegramSettings {
  agendaEnabled: boolean;
  /** "HH:MM:SS" as stored. */
  agendaTime: string;
  prepEnabled: boolean;
  prepMinutes: number;
  recapEnabled: boolean;
}

export const TELEGRAM_DEFAULTS: TelegramSettings = { agendaEnabled: true, agendaTime: '08:00:00', prepEnabled: true, prepMinutes: 15, recapEnabled: true };
export const PREP_MINUTES = [10, 15, 30] as const;
export type SettingKey = 'agenda' | 'agenda_time' | 'prep' | 'prep_minutes' | 'recap';

/** The stored row, with the default for every missing or unreadable member. */
export function settingsFromRow(row: Record<string, unknown> | null): TelegramSettings {
  const r = row ?? {};
  const bool = (v: unknown, d: boolean) => (typeof v === 'boolean' ? v : d);
  return {
    agendaEnabled: bool(r.agenda_enabled, TELEGRAM_DEFAULTS.agendaEnabled),
    agendaTime: typeof r.agenda_time === 'string' && /^\d{2}:\d{2}/.test(r.agenda_time) ? r.agenda_time : TELEGRAM_DEFAULTS.agendaTime,
    prepEnabled: bool(r.prep_enabled, TELEGRAM_DEFAULTS.prepEnabled),
    prepMinutes: typeof r.prep_minutes === 'number' && Number.isFinite(r.prep_minutes) ? r.prep_minutes : TELEGRAM_DEFAULTS.prepMinutes,
    recapEnabled: bool(r.recap_enabled, TELEGRAM_DEFAULTS.recapEnabled),
  };
}

export const shownTime = (stored: string) => stored.slice(0, 5);
export const storedTime = (shown: string) => `${shown}:00`;

/** Every half hour from 06:00 to 11:00, plus the stored time when it is none of them, in order. */
export function agendaTimeChoices(stored: string): string[] {
  const list: string[] = [];
  for (let m = 6 * 60; m <= 11 * 60; m += 30) list.push(`${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`);
  const own = shownTime(stored);
  if (!list.includes(own)) list.push(own);
  return list.sort();
}

/** The settings after one change, and the columns that change writes (only the changed key). */
export function applySetting(s: TelegramSettings, key: SettingKey, value: boolean | number | string): { next: TelegramSettings; columns: Record<string, unknown> } {
  switch (key) {
    case 'agenda':
      return { next: { ...s, agendaEnabled: value === true }, columns: { agenda_enabled: value === true } };
    case 'agenda_time':
      return { next: { ...s, agendaTime: storedTime(String(value)) }, columns: { agenda_time: storedTime(String(value)) } };
    case 'prep':
      return { next: { ...s, prepEnabled: value === true }, columns: { prep_enabled: value === true } };
    case 'prep_minutes':
      return { next: { ...s, prepMinutes: Number(value) }, columns: { prep_minutes: Number(value) } };
    case 'recap':
      return { next: { ...s, recapEnabled: value === true }, columns: { recap_enabled: value === true } };
  }
}

export const LINK_POLL_MS = 3_000;
export const LINK_WAIT_MS = 660_000;

/**
 * Reads the link every 3 s until it exists or 11 minutes have passed; a failed read just waits for
 * the next one. Calls `done` with the link, or with null when the time ran out. Returns a stop.
 */
export function waitForLink<T>(read: () => Promise<T | null>, done: (link: T | null) => void, now: () => number = Date.now): () => void {
  const started = now();
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const tick = async () => {
    const link = await read().catch(() => null);
    if (stopped) return;
    if (link) return done(link);
    if (now() - started + LINK_POLL_MS > LINK_WAIT_MS) return done(null);
    timer = setTimeout(() => void tick(), LINK_POLL_MS);
  };
  timer = setTimeout(() => void tick(), LINK_POLL_MS);
  return () => {
    stopped = true;
    if (timer) clearTimeout(timer);
  };
}
