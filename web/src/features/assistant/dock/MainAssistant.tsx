// The shell's wrapper: on the pages with a dock, in the main window or a browser tab, the
// conversation and the dock load once someone is signed in.
import { useEffect, useState, type ComponentType, type ReactNode } from 'react';
import { windowLabel } from '@/desktop';
import { useSession } from '@/features/auth';
import { useLocale } from '@/i18n/useLocale';
import type { ConversationStore } from '../conversation/store';
import { AssistantContext } from './context';
import type { ActionStore } from '../commands/actionStore';
import type { DockMountProps, PageAssistant } from './DockMount';
import type { BrowserRecording } from './skillsWiring';

export const DOCK_PAGES: readonly string[] = ['/', '/sessions/[id]', '/clients/[id]'];

export interface MainAssistantProps {
  path: string;
  /** The browser's recording road, for recordings the assistant starts. */
  browser?: () => Promise<BrowserRecording>;
  children: ReactNode;
}

export function MainAssistant({ path, browser, children }: MainAssistantProps) {
  return DOCK_PAGES.includes(path) ? <SignedInAssistant browser={browser}>{children}</SignedInAssistant> : <>{children}</>;
}

interface Loaded {
  store: ConversationStore;
  actions: ActionStore;
  supervise: PageAssistant['supervise'];
  Dock: ComponentType<DockMountProps>;
}

function SignedInAssistant({ browser, children }: Omit<MainAssistantProps, 'path'>) {
  const session = useSession();
  const userId = session.status === 'in' ? session.session.user.id : null;
  const { strings, locale } = useLocale();
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  useEffect(() => {
    const label = windowLabel();
    if (!userId || (label !== null && label !== 'main')) return;
    let alive = true;
    let made: PageAssistant | null = null;
    void import('./DockMount').then((m) => {
      if (!alive) return;
      made = m.pageAssistant(userId, locale, browser ? { browser } : {});
      setLoaded({ store: made.store, actions: made.actions, supervise: made.supervise, Dock: m.DockMount });
    });
    return () => {
      alive = false;
      made?.dispose();
      setLoaded(null);
    };
    // The locale is read when a question goes out; a new conversation per locale would lose it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [userId]);
  return (
    <AssistantContext.Provider value={loaded?.store ?? null}>
      {children}
      {loaded ? <loaded.Dock store={loaded.store} strings={strings.vaxo} actions={loaded.actions} supervise={loaded.supervise} /> : null}
    </AssistantContext.Provider>
  );
}
