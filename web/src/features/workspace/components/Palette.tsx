// The main window's command palette: navigation, commands, account entries, clients and sessions,
// with session content search as its remote results.
import { useMemo, useRef, type RefObject } from 'react';
import { CommandList, type PaletteGroup, type PaletteItem } from '@/features/commandPalette';
import { getSupabaseClient } from '@/cloud/client';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';
import type { ClientView, SessionSummary } from '@/features/account';
import { SearchAnalytics, SearchCache, searchContent } from '../lib/search';
import type { Nav, SettingsSection } from '../lib/viewState';

export const PALETTE_RECENT_KEY = 'vantor.commandPalette.recent';

export interface PaletteProps {
  strings: Strings;
  locale: string;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  triggerRef: RefObject<HTMLElement | null>;
  clients: ClientView[];
  sessions: SessionSummary[];
  scheduleEnabled: boolean;
  canRecord: boolean;
  desktop: boolean;
  signedIn: boolean;
  onNav: (nav: Nav) => void;
  onSettings: (section: SettingsSection) => void;
  onTheme: (theme: 'system' | 'light' | 'dark') => void;
  onAddClient: (name: string) => void;
  onOpenClient: (id: string) => void;
  onStartSession: (id: string) => void;
  onEditClient: (id: string) => void;
  onArchiveClient: (id: string) => void;
  onOpenSession: (id: string, tab?: string, find?: string) => void;
  extraGroups?: PaletteGroup[];
}

/** Runs an action on the next tick, once the palette has closed. */
const later = (fn: () => void) => () => setTimeout(fn, 0);

export function Palette(p: PaletteProps) {
  const t = p.strings.main.commandPalette;
  const cache = useRef(new SearchCache());
  const analytics = useRef<SearchAnalytics | null>(null);
  analytics.current ??= new SearchAnalytics((props) => track('session_search_performed', props));
  const real = p.clients.filter((c) => !c.isDemo);
  const names = useMemo(() => new Map(p.clients.map((c) => [c.id, c.displayName])), [p.clients]);
  const dayMonth = new Intl.DateTimeFormat(p.locale, { day: 'numeric', month: 'short' });
  const fullDate = new Intl.DateTimeFormat(p.locale, { day: 'numeric', month: 'short', year: 'numeric' });
  const dateOf = (v: string | null | undefined) => {
    if (!v) return '';
    const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(v);
    const d = m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : new Date(v);
    return Number.isNaN(d.getTime()) ? '' : d;
  };

  const groups = useMemo<PaletteGroup[]>(() => {
    const latest = new Map<string, string>();
    for (const s of p.sessions) if (s.clientId && !latest.has(s.clientId)) latest.set(s.clientId, s.sessionDate);
    const nav: PaletteItem[] = [];
    if (p.scheduleEnabled) nav.push({ id: 'nav:schedule', label: p.strings.main.nav.schedule, onSelect: later(() => p.onNav('schedule')) });
    nav.push({ id: 'nav:insights', label: p.strings.main.nav.insights, onSelect: later(() => p.onNav('insights')) });
    const commands: PaletteItem[] = [];
    if (p.canRecord && real.length > 0) {
      commands.push({
        id: 'cmd:start',
        label: t.startSession,
        scopeHeading: t.startSession,
        scopePlaceholder: t.chooseClient,
        actions: real.map((c) => ({ id: `start:${c.id}`, label: c.displayName, onSelect: later(() => p.onStartSession(c.id)) })),
      });
    }
    commands.push({ id: 'cmd:add', label: t.addClient, onSelect: later(() => p.onAddClient('')) });
    const account: PaletteItem[] = [
      { id: 'set:account', label: t.accountSettings, onSelect: later(() => p.onSettings('account')) },
      ...(p.desktop ? [{ id: 'set:permissions', label: t.permissions, onSelect: later(() => p.onSettings('permissions')) }] : []),
      { id: 'set:archived', label: t.archivedClients, onSelect: later(() => p.onSettings('archivedClients')) },
      {
        id: 'set:theme',
        label: t.switchTheme,
        scopeHeading: t.switchTheme,
        actions: (['system', 'light', 'dark'] as const).map((m) => ({
          id: `theme:${m}`,
          label: m === 'system' ? t.themeSystem : m === 'light' ? t.themeLight : t.themeDark,
          onSelect: later(() => p.onTheme(m)),
        })),
      },
    ];
    const clients: PaletteItem[] = p.clients.map((c) => {
      const d = dateOf(latest.get(c.id));
      const actions: PaletteItem[] = [{ id: `open:${c.id}`, label: t.open, onSelect: later(() => p.onOpenClient(c.id)) }];
      if (!c.isDemo && p.canRecord) actions.push({ id: `startc:${c.id}`, label: t.startSession, onSelect: later(() => p.onStartSession(c.id)) });
      if (!c.isDemo) actions.push({ id: `edit:${c.id}`, label: t.edit, onSelect: later(() => p.onEditClient(c.id)) });
      actions.push({ id: `arch:${c.id}`, label: c.isDemo ? t.deleteExample : t.archive, onSelect: later(() => p.onArchiveClient(c.id)) });
      return {
        id: `client:${c.id}`,
        label: c.displayName,
        keywords: c.email ? [c.email] : undefined,
        meta: d ? dayMonth.format(d) : undefined,
        onSelect: later(() => p.onOpenClient(c.id)),
        actions,
        scopeHeading: c.displayName,
      };
    });
    const sessions: PaletteItem[] = p.sessions.map((s) => {
      const d = dateOf(s.sessionDate);
      const label = d ? fullDate.format(d) : '';
      return {
        id: `session:${s.id}`,
        label: (s.clientId && names.get(s.clientId)) || t.sessions,
        keywords: label ? [label] : undefined,
        meta: label,
        onSelect: later(() => p.onOpenSession(s.id)),
      };
    });
    return [
      { heading: t.navigation, items: nav },
      { heading: t.commands, items: commands },
      ...(p.extraGroups ?? []),
      { heading: t.account, items: account },
      { heading: t.clients, items: clients },
      { heading: t.sessions, items: sessions, hideWhenEmpty: true },
    ];
    // Rebuilt when the lists or the texts change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [p.clients, p.sessions, p.strings, p.scheduleEnabled, p.canRecord, p.desktop, p.locale, p.extraGroups]);

  // The 5 clients with the most recent sessions.
  const recentClients = useMemo(() => {
    const seen: string[] = [];
    for (const s of p.sessions) if (s.clientId && names.has(s.clientId) && !seen.includes(s.clientId)) seen.push(s.clientId);
    return seen.slice(0, 5).map((id) => `client:${id}`);
  }, [p.sessions, names]);

  const remoteSearch = async (q: string): Promise<PaletteGroup[]> => {
    const hits = await searchContent(getSupabaseClient(), p.signedIn, q, cache.current);
    analytics.current?.settled('command_palette', q, hits.length);
    const item = (h: (typeof hits)[number]): PaletteItem => {
      const d = dateOf(h.sessionDate);
      return {
        id: `${h.source}:${h.sessionId}`,
        label: h.clientName || t.sessions,
        description: h.snippet,
        meta: d ? fullDate.format(d) : undefined,
        onSelect: later(() => p.onOpenSession(h.sessionId, h.source === 'transcript' ? 'transcript' : 'summary', q)),
      };
    };
    return [
      { heading: t.transcripts, items: hits.filter((h) => h.source === 'transcript').map(item) },
      { heading: t.summaries, items: hits.filter((h) => h.source === 'note').map(item) },
    ];
  };

  return (
    <CommandList
      open={p.open}
      onOpenChange={p.onOpenChange}
      groups={groups}
      title={t.title}
      placeholder={t.placeholder}
      emptyText={t.empty}
      emptyHint={t.emptyHint}
      resultsText={t.results}
      persistKey={PALETTE_RECENT_KEY}
      recentHeading={t.recent}
      extraRecentIds={recentClients}
      extraRecentHeading={t.recentClients}
      remoteSearch={remoteSearch}
      loadingText={t.searching}
      hints={{ actions: t.actionsHint, back: t.backHint, close: t.closeHint }}
      triggerRef={p.triggerRef}
      create={{ label: t.addClientNamed, onSelect: (q) => setTimeout(() => p.onAddClient(q), 0) }}
      annotateKeywords
    />
  );
}
