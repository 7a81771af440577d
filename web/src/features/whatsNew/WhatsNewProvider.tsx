import { createContext, useCallback, useContext, useEffect, useState, useSyncExternalStore, type ReactNode } from 'react';
import type { LocalEntry } from './lib/releaseNotes';
import type { NotesOpener, WhatsNewOffer } from './lib/controller';
import { useFlagOn } from '@/analytics/flags';
import { useLocale } from '@/i18n/useLocale';
import { isMainWindow } from '@/desktop/shell';

export interface WhatsNewContext {
  /** Notes of a version not yet offered, for the account menu's unread mark. */
  pending: LocalEntry | null;
  /** For the assistant, while it is on: the running version's notes with open and done. */
  offer: WhatsNewOffer | null;
  registerOpener(open: NotesOpener): () => void;
}

const Ctx = createContext<WhatsNewContext | null>(null);

type Instance = typeof import('./instance');
const noUpdates = () => () => undefined;
const nothingPending = () => null;

/** The release-notes controller is the main window's: the other windows never load it. */
function useInstance(): Instance | null {
  const [instance, setInstance] = useState<Instance | null>(null);
  useEffect(() => {
    if (!isMainWindow()) return;
    let alive = true;
    void import('./instance').then((m) => alive && setInstance(m));
    return () => {
      alive = false;
    };
  }, []);
  return instance;
}

export function WhatsNewProvider({ children }: { children: ReactNode }) {
  const instance = useInstance();
  const ctl = instance?.getWhatsNew() ?? null;
  const { locale } = useLocale();
  const assistantOn = useFlagOn('vantor-ask');
  const subscribe = useCallback((cb: () => void) => (ctl ? ctl.subscribe(cb) : noUpdates()), [ctl]);
  const pending = useSyncExternalStore(subscribe, () => ctl?.pending ?? null, nothingPending);
  useEffect(() => instance?.setWhatsNewLocale(() => locale), [instance, locale]);
  const value: WhatsNewContext = {
    pending,
    offer: pending && ctl ? ctl.offer(assistantOn) : null,
    registerOpener: (open) => (ctl ? ctl.registerOpener(open) : () => undefined),
  };
  return <Ctx.Provider value={value}>{children}</Ctx.Provider>;
}

export function useWhatsNew(): WhatsNewContext | null {
  return useContext(Ctx);
}
