// The search palette on the session page: Cmd/Ctrl+K toggles it; its entries lead to the main window.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { NextRouter } from 'next/router';
import type { Strings } from '@/i18n';
import { storeTheme } from '@/lib/theme';
import { Palette, shellHref } from '@/features/workspace';
import type { ClientView } from '@/features/account';
import type { SidebarClient } from '../api/types';

/** Whether the key press asks for the palette: K with Cmd or Ctrl, without Alt. */
export function isPaletteKey(e: Pick<KeyboardEvent, 'key' | 'metaKey' | 'ctrlKey' | 'altKey'>): boolean {
  return e.key.toLowerCase() === 'k' && (e.metaKey || e.ctrlKey) && !e.altKey;
}

function clientView(c: SidebarClient): ClientView {
  return {
    id: c.id,
    displayName: c.displayName,
    email: null,
    pronouns: null,
    startedOn: null,
    methodOverride: null,
    manualPatternNotes: null,
    clientUnderRuRegime: false,
    contacts: [],
    archivedAt: null,
    avatarSrc: c.avatarSrc ?? undefined,
    orderPosition: null,
    isDemo: c.isDemo,
  };
}

interface Props {
  strings: Strings;
  locale: string;
  router: NextRouter;
  clients: SidebarClient[];
  desktop: boolean;
  scheduleEnabled: boolean;
}

export function SessionPalette({ strings, locale, router, clients, desktop, scheduleEnabled }: Props) {
  const [open, setOpen] = useState(false);
  const trigger = useRef<HTMLElement | null>(null);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!isPaletteKey(e)) return;
      e.preventDefault();
      setOpen((o) => !o);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
  const views = useMemo(() => clients.map(clientView), [clients]);
  const openClient = (id: string) => void router.push({ pathname: '/clients/[id]', query: { id } });
  return (
    <Palette
      strings={strings}
      locale={locale}
      open={open}
      onOpenChange={setOpen}
      triggerRef={trigger}
      clients={views}
      sessions={[]}
      scheduleEnabled={scheduleEnabled}
      // Recording starts from the main window, where the permission gate lives.
      canRecord={false}
      desktop={desktop}
      signedIn
      onNav={(nav) => void router.push(shellHref({ nav }))}
      onSettings={(section) => void router.push(shellHref({ settings: section }))}
      onTheme={storeTheme}
      onAddClient={(name) => void router.push(shellHref({ addClient: name }))}
      onOpenClient={openClient}
      onStartSession={openClient}
      onEditClient={openClient}
      onArchiveClient={openClient}
      onOpenSession={(id, tab, find) => void router.push({ pathname: '/sessions/[id]', query: { id, ...(tab ? { tab } : {}), ...(find ? { find } : {}) } })}
    />
  );
}
