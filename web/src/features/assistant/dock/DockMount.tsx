// The main window's dock over the page's conversation; loaded apart from the page's first script.
import { useEffect, useState } from 'react';
import { useRouter } from 'next/router';
import { getSupabaseClient } from '@/cloud/client';
import { CLIENTS_EMITTED_EVENT } from '@/lib/clientEvents';
import { useLocale } from '@/i18n/useLocale';
import { track } from '@/analytics';
import { flagOn } from '@/analytics/flags';
import { isDesktopShell } from '@/desktop';
import { openUrl } from '@/desktop/plugins/opener';
import type { Locale } from '@/i18n';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import type { ConversationStore } from '../conversation/store';
import { createConversation } from '../conversation/wire';
import { ClientCache, displayClients } from '../commands/caches';
import type { ActionStore } from '../commands/actionStore';
import type { Scope } from '../commands/types';
import { AssistantRoot, type AssistantRootProps } from './AssistantRoot';
import { wireCommands, type CommandWiring, type CommandWiringDeps } from './commandWiring';

/** The main window's conversation with its command layer in front of the questions. */
export interface PageAssistant {
  store: ConversationStore;
  actions: ActionStore;
  /** The supervision preset's run. */
  supervise: CommandWiring['supervise'];
  dispose: () => void;
}

/** Where the commands navigate, whether the dialog stays open beside the page and the browser's
 * recording road; the main window's own by default. */
export type PageAssistantOptions = Pick<CommandWiringDeps, 'navigate' | 'pinned' | 'browser'>;

export function pageAssistant(userId: string, locale: Locale, options: PageAssistantOptions = {}): PageAssistant {
  let layer: CommandWiring['commands'] | null = null;
  const store = createConversation({ userId: () => userId, flag: flagOn, track, locale: () => locale, commands: (line, scope) => (layer ? layer(line, scope) : Promise.resolve(false)) });
  const wiring = wireCommands({ store, flag: flagOn, track, locale, userId, ...options });
  layer = wiring.commands;
  return {
    store,
    actions: wiring.actions,
    supervise: wiring.supervise,
    dispose: () => {
      wiring.dispose();
      store.dispose();
    },
  };
}

/** Opens http, https and mailto addresses only, through the program's opener in the desktop program. */
export function openAnswerLink(href: string): void {
  let url: URL;
  try {
    url = new URL(href);
  } catch {
    return;
  }
  if (!['http:', 'https:', 'mailto:'].includes(url.protocol)) return;
  const inBrowser = () => void window.open(url.href, '_blank', 'noopener,noreferrer');
  // Without a working opener the address still opens, in a new browser window.
  if (isDesktopShell()) openUrl(url.href).catch(inBrowser);
  else inBrowser();
}

/** The dialog's props for the command layer: the cards, the supervision preset and texts, the answer steps. */
export function commandProps(
  s: VaxoAssistantStrings,
  locale: Locale,
  actions: ActionStore | undefined,
  supervise: ((scope: Scope, title: string) => void) | undefined,
): Pick<AssistantRootProps, 'actions' | 'supervision' | 'supervisionTexts' | 'stepTexts'> {
  return {
    ...(actions ? { actions: { store: actions, strings: s.cards, offline: s.results.offline, failed: s.results.failed } } : {}),
    ...(supervise ? { supervision: supervise } : {}),
    supervisionTexts: { note: s.skills.supervisionNote },
    stepTexts: { strings: s.steps, locale },
  };
}

export interface DockMountProps {
  store: ConversationStore;
  strings: VaxoStrings;
  /** The command cards' life; without it the thread shows no action cards. */
  actions?: ActionStore;
  /** The supervision preset's run; without it the preset does nothing. */
  supervise?: (scope: Scope, title: string) => void;
}

/** The clients the dock's "@" menu and scope menu offer; re-read when the client list changes. */
function useDockClients(): { id: string; name: string }[] {
  const { locale } = useLocale();
  const [clients, setClients] = useState<{ id: string; name: string }[]>([]);
  useEffect(() => {
    const cache = new ClientCache(getSupabaseClient);
    let alive = true;
    const load = () => {
      cache.invalidate();
      void cache.get().then((list) => {
        if (alive) setClients(displayClients(list.filter((c) => !c.archived), locale).map((c) => ({ id: c.id, name: c.name })));
      });
    };
    load();
    window.addEventListener(CLIENTS_EMITTED_EVENT, load);
    return () => {
      alive = false;
      window.removeEventListener(CLIENTS_EMITTED_EVENT, load);
    };
  }, [locale]);
  return clients;
}

export function DockMount({ store, strings, actions, supervise }: DockMountProps) {
  const router = useRouter();
  const clients = useDockClients();
  const { strings: all, locale } = useLocale();
  return (
    <AssistantRoot
      store={store}
      strings={strings}
      clients={clients}
      navigate={(path) => void router.push(path)}
      openLink={openAnswerLink}
      {...commandProps(all.vaxoAssistant, locale, actions, supervise)}
    />
  );
}
