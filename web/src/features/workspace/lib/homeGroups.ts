// The home view's day groups and the month card figures.

export interface HomeSession {
  id: string;
  clientId: string | null;
  createdAt: string;
  sessionDate: string;
  durationSeconds: number | null;
}

/** A plain "YYYY-MM-DD" is a local calendar date; anything else is an instant. */
export function sessionDay(value: string): Date {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  if (m) return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  const d = new Date(value);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate());
}

const dayKey = (d: Date) => `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`;

export interface DayGroup<T> {
  key: string;
  label: string;
  sessions: T[];
}

export function groupByDay<T extends HomeSession>(
  sessions: readonly T[],
  now: Date,
  labels: { today: string; yesterday: string },
  locale: string,
): Array<DayGroup<T>> {
  const today = dayKey(now);
  const y = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  const yesterday = dayKey(y);
  const fmt = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long' });
  const wd = new Intl.DateTimeFormat(locale, { weekday: 'long' });
  const groups: Array<DayGroup<T>> = [];
  const byKey = new Map<string, DayGroup<T>>();
  const sorted = [...sessions].sort((a, b) => sessionDay(b.sessionDate).getTime() - sessionDay(a.sessionDate).getTime() || (b.createdAt < a.createdAt ? -1 : b.createdAt > a.createdAt ? 1 : 0));
  for (const s of sorted) {
    const d = sessionDay(s.sessionDate);
    const key = dayKey(d);
    let g = byKey.get(key);
    if (!g) {
      const label = key === today ? labels.today : key === yesterday ? labels.yesterday : `${fmt.format(d)}, ${wd.format(d)}`;
      g = { key, label, sessions: [] };
      byKey.set(key, g);
      groups.push(g);
    }
    g.sessions.push(s);
  }
  return groups;
}

export interface MonthFigures {
  sessions: number;
  clients: number;
  minutes: number;
}

export function monthFigures(sessions: readonly HomeSession[], now: Date): MonthFigures {
  const inMonth = sessions.filter((s) => {
    const d = sessionDay(s.sessionDate);
    return d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth();
  });
  const clients = new Set(inMonth.map((s) => s.clientId).filter(Boolean));
  const minutes = inMonth.reduce((sum, s) => sum + (s.durationSeconds ? Math.round(s.durationSeconds / 60) : 0), 0);
  return { sessions: inMonth.length, clients: clients.size, minutes };
}
