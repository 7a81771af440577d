// The home view: this month in numbers and the completed sessions grouped by day.
import { useMemo, useRef, useState } from 'react';
import Link from 'next/link';
import { Trash2 } from 'lucide-react';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { Skeleton } from '@/ui/Skeleton';
import { Avatar } from '@/ui/Avatar';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { DialogActions } from '@/ui/Dialog';
import { hideToast, showToast } from '@/lib/toast';
import type { Strings } from '@/i18n';
import type { ClientView, OpResult, SessionSummary } from '@/features/account';
import { groupByDay, monthFigures } from '../lib/homeGroups';

export interface HomeViewProps {
  strings: Strings;
  locale: string;
  loading: boolean;
  clients: ClientView[];
  sessions: SessionSummary[];
  notice: string | null;
  desktop: boolean;
  canRecord: boolean;
  onAddClient: () => void;
  onOpenExample: (() => void) | null;
  onStartSession: () => void;
  onUpload: () => void;
  onDeleteSession: (id: string) => Promise<OpResult>;
}

export const UNDO_MS = 6000;

export function HomeView(props: HomeViewProps) {
  const { strings, locale } = props;
  const t = strings.main.sessions;
  const [asking, setAsking] = useState<string | null>(null);
  const [hidden, setHidden] = useState<Set<string>>(new Set());
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const byId = useMemo(() => new Map(props.clients.map((c) => [c.id, c])), [props.clients]);
  const real = props.clients.filter((c) => !c.isDemo);
  const realIds = new Set(real.map((c) => c.id));
  const sessions = props.sessions.filter((s) => s.clientId && realIds.has(s.clientId) && !hidden.has(s.id));
  const now = new Date();
  const groups = groupByDay(sessions, now, { today: t.today, yesterday: t.yesterday }, locale);
  const figures = monthFigures(sessions, now);
  const firstRun = real.length === 0 && props.sessions.length === 0 && !props.loading;
  const time = new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' });
  const month = new Intl.DateTimeFormat(locale, { month: 'long' }).format(now);

  const confirmDelete = (id: string) => {
    setAsking(null);
    setHidden((h) => new Set(h).add(id));
    const key = `session-delete-${id}`;
    const undo = () => {
      const timer = timers.current.get(id);
      if (timer) clearTimeout(timer);
      timers.current.delete(id);
      hideToast(key);
      setHidden((h) => {
        const n = new Set(h);
        n.delete(id);
        return n;
      });
    };
    showToast({ key, message: strings.main.clientOps.sessionDeleted, durationMs: UNDO_MS, actions: [{ label: t.undo, onClick: undo }] });
    timers.current.set(
      id,
      setTimeout(() => {
        timers.current.delete(id);
        void props.onDeleteSession(id).then((r) => {
          if (!r.ok) {
            setHidden((h) => {
              const n = new Set(h);
              n.delete(id);
              return n;
            });
            showToast({ key: 'screen-toast', message: r.message, color: 'critical', durationMs: UNDO_MS });
          }
        });
      }, UNDO_MS),
    );
  };

  return (
    <div className="vt-home-view" data-testid="home-view">
      {!props.loading && figures.sessions > 0 ? (
        <section className="vt-month-card" aria-label={t.inNumbers(month)}>
          <h2>{t.inNumbers(month.charAt(0).toLocaleUpperCase(locale) + month.slice(1))}</h2>
          <dl>
            <div>
              <dt>{t.figureSessions}</dt>
              <dd>{figures.sessions}</dd>
            </div>
            <div>
              <dt>{t.figureClients}</dt>
              <dd>{figures.clients}</dd>
            </div>
            <div>
              <dt>{t.figureTime}</dt>
              <dd>{t.timeWorked(Math.floor(figures.minutes / 60), figures.minutes % 60)}</dd>
            </div>
          </dl>
        </section>
      ) : null}
      <h1 className="vt-home-heading">{props.loading && sessions.length === 0 ? <span className="vt-shimmer">{t.loading}</span> : firstRun ? t.firstHeading : t.completed}</h1>
      {props.notice ? (
        <p className="vt-notice" role="status">
          {props.notice}
        </p>
      ) : null}
      {props.loading && sessions.length === 0 ? (
        <div aria-hidden="true">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} className="vt-session-skeleton" />
          ))}
        </div>
      ) : groups.length > 0 ? (
        groups.map((g) => (
          <section key={g.key} className="vt-day-group" aria-label={g.label}>
            <h3>{g.label}</h3>
            <ul>
              {g.sessions.map((s) => {
                const c = s.clientId ? byId.get(s.clientId) : undefined;
                const created = s.createdAt ? new Date(s.createdAt) : null;
                return (
                  <li key={s.id} className="vt-session-row" data-testid="session-row">
                    <Link href={`/sessions/${s.id}`} className="vt-session-link">
                      <Avatar name={c?.displayName ?? '?'} colorKey={c?.id ?? s.id} size={28} picture={c?.avatarSrc} />
                      <span className="vt-session-client">{c?.displayName}</span>
                      <span className="vt-session-time">{created && !Number.isNaN(created.getTime()) ? time.format(created) : ''}</span>
                      <span className="vt-session-detail">{s.durationSeconds ? t.durationMinutes(Math.round(s.durationSeconds / 60)) : (s.detail ?? t.session)}</span>
                    </Link>
                    <Button variant="ghost" size="small" aria-label={t.deleteSession} onClick={() => setAsking(s.id)}>
                      <Trash2 size={14} aria-hidden="true" />
                    </Button>
                  </li>
                );
              })}
            </ul>
          </section>
        ))
      ) : real.length === 0 ? (
        <EmptyState
          title={t.emptyFirstTitle}
          description={props.desktop ? t.emptyFirstBody : t.emptyFirstBodyWeb}
          action={
            <div className="vt-row">
              <Button onClick={props.onAddClient}>{strings.main.sidebar.addClient}</Button>
              {props.onOpenExample ? (
                <Button variant="outline" onClick={props.onOpenExample}>
                  {t.openExample}
                </Button>
              ) : null}
            </div>
          }
        />
      ) : (
        <EmptyState
          title={t.emptyTitle}
          description={props.desktop ? t.emptyBody : t.emptyBodyWeb}
          action={
            <div className="vt-row">
              {props.desktop && props.canRecord ? <Button onClick={props.onStartSession}>{strings.main.nav.startSession}</Button> : null}
              <Button variant="outline" onClick={props.onUpload}>
                {t.uploadRecording}
              </Button>
            </div>
          }
        />
      )}
      <AlertDialog open={asking !== null} onOpenChange={(o) => !o && setAsking(null)}>
        <AlertDialogContent>
          <AlertDialogTitle>{t.deleteTitle}</AlertDialogTitle>
          <AlertDialogDescription>{t.deleteBody}</AlertDialogDescription>
          <DialogActions>
            <AlertDialogCancel asChild>
              <Button variant="ghost">{t.cancel}</Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button onClick={() => asking && confirmDelete(asking)}>{t.delete}</Button>
            </AlertDialogAction>
          </DialogActions>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
