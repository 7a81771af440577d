// The main window's command context: the cloud client, the page's strings and locale, the app's
// navigation, the open session page's rename and the dialog's scope, built for every line.
import Router from 'next/router';
import type { SupabaseClient } from '@supabase/supabase-js';
import { callFunction, getSupabaseClient } from '@/cloud/client';
import { intentAddress, type NavIntent } from '@/features/frame';
import { getWhatsNew } from '@/features/whatsNew';
import { getStrings, readStoredLocale, type Locale } from '@/i18n';
import { storeLocale } from '@/i18n/useLocale';
import { isDesktopShell } from '@/desktop';
import { announceClientList } from '@/lib/clientEvents';
import { readLocal, writeLocal } from '@/lib/storage';
import { readStoredTheme, storeTheme } from '@/lib/theme';
import { registeredUpdateCheck, type UpdateCheck } from '@/lib/updateCheck';
import { RUNNING_VERSION } from '@/lib/versions';
import type { ConversationStore } from '../conversation/store';
import { ActionStore } from '../commands/actionStore';
import { ClientCache, displayClients, MethodologyCache } from '../commands/caches';
import { commandLayer, type SupervisionPrevious } from '../commands/layer';
import { CommandResolver } from '../commands/resolver';
import type { AppHooks, CommandContext, Scope, SupervisionRequest } from '../commands/types';
import { writeSupervision, type SupervisionCall } from '../skills/supervision';
import { clearUpcoming, type ScheduleDeps } from '../skills/scheduleOps';
import { sectionSwitches } from '@/features/schedule';
import { pageSkills, type BrowserRecording } from './skillsWiring';
import { SOUND_KEY } from '../strip/sounds';
import { PANEL_KEY, readPanel } from './panel';

export interface CommandWiringDeps {
  store: ConversationStore;
  flag: (name: string) => boolean;
  track: (event: string, props: Record<string, unknown>) => void;
  /** The interface locale the page started with. */
  locale: Locale;
  /** Carries out an in-app address. */
  navigate?: (path: string) => void;
  /** The signed-in user the page's conversation belongs to. */
  userId: string;
  /** Whether the dialog stays beside the page after a navigating command; the stored layout by default. */
  pinned?: () => boolean;
  /** The page's cloud client; the shared one by default. */
  cloud?: () => SupabaseClient | null;
  /** The browser's recording road for the recording skill. */
  browser?: () => Promise<BrowserRecording>;
}

export interface CommandWiring {
  actions: ActionStore;
  resolver: CommandResolver;
  commands: ReturnType<typeof commandLayer>;
  /** The supervision preset: a run for the scope's client (and its session), shown under the preset's title. */
  supervise: (scope: Scope, title: string) => void;
  /** Stops following the client-list announcements and clears the caches. */
  dispose: () => void;
}

const goTo = (path: string) => void Router.push(path);

/** What other features registered in this window: the release notes' opener and the updater's check. */
export interface AppRegistrations {
  notes: () => { hasOpener(): boolean; openFromMenu(): Promise<void> };
  updateCheck: () => UpdateCheck | null;
}

const pageRegistrations: AppRegistrations = { notes: getWhatsNew, updateCheck: registeredUpdateCheck };

/** The app functions the commands call, over the main window's addresses and stored settings. */
export function appHooks(
  navigate: (path: string) => void,
  locale: () => Locale,
  schedule: () => ScheduleDeps | null = () => null,
  scheduleOn: () => boolean = () => sectionSwitches.state.schedule,
  registered: AppRegistrations = pageRegistrations,
): AppHooks {
  const open = (i: NavIntent) => navigate(intentAddress(i));
  return {
    // Read when a command runs: the panel and the updater register and leave while the page lives.
    get openWhatsNew() {
      const notes = registered.notes();
      return notes.hasOpener() ? () => void notes.openFromMenu() : undefined;
    },
    get updateCheck() {
      return registered.updateCheck() ?? undefined;
    },
    navigate,
    openScreen: (target) => open({ kind: 'nav', section: target }),
    openSettings: (section) => open({ kind: 'settings', section }),
    openClient: (id, tab) => open({ kind: 'client', id, ...(tab ? { tab } : {}) }),
    openSession: (id) => open({ kind: 'session', id }),
    openAddClient: (name) => open({ kind: 'addClient', name }),
    isDesktop: isDesktopShell(),
    appVersion: RUNNING_VERSION,
    theme: { get: readStoredTheme, set: storeTheme },
    locale: { get: locale, set: (l) => void storeLocale(l) },
    sound: { get: () => readLocal(SOUND_KEY) !== 'false', set: (on) => void writeLocal(SOUND_KEY, on ? 'true' : 'false') },
    // The user's own switch for the schedule section, on until it is read.
    scheduleSectionOn: scheduleOn,
    clearUpcoming: (clientId) => {
      const deps = schedule();
      return deps ? clearUpcoming(deps, clientId) : Promise.reject(new Error('signed out'));
    },
    clientArchived: () => undefined,
    // This window's lists re-read; the other windows hear it from the program.
    clientsChanged: announceClientList,
    dropSessionLayouts: () => undefined,
    log: (line) => console.warn(line),
  };
}

/** The command layer of one page's conversation; pass `commands` to the conversation. */
export function wireCommands(d: CommandWiringDeps): CommandWiring {
  const { store } = d;
  const locale = (): Locale => readStoredLocale() ?? d.locale;
  const cloud = d.cloud ?? getSupabaseClient;
  const clients = new ClientCache(cloud);
  const methodologies = new MethodologyCache(cloud);
  const unfollow = clients.follow();
  const resolver = new CommandResolver();
  const actions = new ActionStore({
    strings: () => getStrings(locale()).vaxoAssistant,
    surface: () => store.get().screen.surface,
    online: () => store.get().online,
    locale,
    dialog: {
      isOpen: () => store.get().open,
      open: () => store.open('command'),
      close: () => store.close(),
      pinned: d.pinned ?? (() => readPanel(readLocal(PANEL_KEY), window.innerWidth).mode === 'pinned'),
    },
    flash: (e) => store.flash(e),
    track: d.track,
    submitFeedback: async (body) => (await callFunction('submit_feedback', body)).error,
    nextId: () => store.takeId(),
    thread: store.actionThread(),
  });
  const scheduleOn = () => sectionSwitches.state.schedule;
  const sb = cloud();
  if (sb) void sectionSwitches.load(sb, d.userId);
  const skills = pageSkills({ cloud, userId: d.userId, locale, track: d.track, scheduleOn, ...(d.browser ? { browser: d.browser } : {}) });
  const unregister = resolver.register([skills.resolver]);
  const hooks = appHooks(d.navigate ?? goTo, locale, skills.schedule, scheduleOn);

  const context = async (line: string, scope: Scope | null): Promise<CommandContext> => {
    const loc = locale();
    const strings = getStrings(loc);
    const [list, methods] = await Promise.all([clients.get(), methodologies.get(loc)]);
    const state = store.get();
    const rename = scope?.kind === 'session' ? store.sessionPage(scope.sessionId) : null;
    return {
      line,
      scope,
      surface: state.screen.surface,
      clients: displayClients(list, loc),
      methodologies: methods,
      now: Date.now(),
      locale: loc,
      strings: strings.vaxoAssistant,
      languageNames: strings.language.options,
      online: state.online,
      flag: d.flag,
      sessionPage: rename && scope?.kind === 'session' ? { sessionId: scope.sessionId, rename } : null,
      lastActionId: actions.lastActionId(),
      writeOffered: actions.writeOffered(),
      hints: { get: () => store.get().nudgesEnabled, set: (on) => store.setSuggestions(on) },
      app: hooks,
      cloud: cloud(),
    };
  };

  const call: SupervisionCall = async (body) => {
    const sb = cloud();
    return sb ? callFunction('vaxo_supervision', body, undefined, sb) : { data: null, error: { code: 'no_client' } };
  };
  const supervision = (request: SupervisionRequest, line: string, previous: SupervisionPrevious | null, recipe = false) => {
    const skills = getStrings(locale()).vaxoAssistant.skills;
    void store.supervise({
      request,
      line,
      recipe,
      write: () => writeSupervision(call, request, line, locale(), previous, skills.supervisionTitle),
      noSession: skills.noProcessedSession(request.clientName),
    });
  };

  const commands = commandLayer({
    conversation: store,
    actions,
    resolver,
    flag: d.flag,
    context,
    refreshClients: () => clients.refresh(),
    supervision,
  });

  return {
    actions,
    resolver,
    commands,
    supervise: (scope, title) => {
      if (scope.kind === 'practice') return;
      const sessionId = scope.kind === 'session' ? scope.sessionId : null;
      supervision({ clientId: scope.clientId, clientName: scope.clientName, sessionId, sessions: null, format: 'individual' }, title, null, true);
    },
    dispose: () => {
      unfollow();
      unregister();
      skills.reset();
      clients.reset();
      methodologies.reset();
      actions.reset();
    },
  };
}
