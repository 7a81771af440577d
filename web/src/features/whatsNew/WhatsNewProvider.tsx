import { createContext, useContext, useEffect, useSyncExternalStore, type ReactNode } from 'react';
import { getWhatsNew, setWhatsNewLocale } from './instance';
import type { LocalEntry } from './lib/releaseNotes';
import type { NotesOpener, WhatsNewOffer } from './lib/controller';
import { useFlagOn } from '@/analytics/flags';
import { useLocale } from '@/i18n/useLocale';

export interface WhatsNewContext {
  /** Notes of a version not yet offered, for the account menu's unread mark. */
  pending: LocalEntry | null;
  /** For the assistant, while it is on: the running version's notes with open and done. */
  offer: WhatsNewOffer | null;
  registerOpener(open: NotesOpener): () => void;
}

const Ctx = createContext<WhatsNewContext | null>(null);

export function WhatsNewProvider({ children }: { children: ReactNode }) {
  const ctl = getWhatsNew();
  const { locale } = useLocale();
  const assistantOn = useFlagOn('vantor-ask');
  const pending = useSyncExternalStore(
    (cb) => ctl.subscribe(cb),
    () => ctl.pending,
    () => null,
  );
  useEffect(() => setWhatsNewLocale(() => locale), [locale]);
  const value: WhatsNewContext = {
    pending,
    offer: pending ? ctl.offer(assistantOn) : null,
    registerOpener: (open) => ctl.registerOpener(open),
  };
  return <Ctx.Provider value={value}>{children}</Ctx.Provider>;
}

export function useWhatsNew(): WhatsNewContext | null {
  return useContext(Ctx);
}
