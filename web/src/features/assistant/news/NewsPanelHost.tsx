// The dock's what's-new panel: it takes the release notes when the app opens them, and carries out
// an item's "Try it" (a checked screen and anchor, a question, or the demo question).
import { useEffect, useRef, useState } from 'react';
import { useWhatsNew, type ItemTry, type LocalEntry } from '@/features/whatsNew';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { ConversationStore } from '../conversation/store';
import { canTry } from './tour';
import { pageAnchors, runTry } from './runTry';
import { parseTryRoute, revealAnchor } from './tryTarget';
import { WhatsNewPanel } from './WhatsNewPanel';

export interface NewsPanelHostProps {
  store: ConversationStore;
  strings: VaxoStrings['news'];
  navigate: (path: string) => void;
  practiceScope: boolean;
  scheduleOn: boolean;
}

export function NewsPanelHost(p: NewsPanelHostProps) {
  const notes = useWhatsNew();
  const [entry, setEntry] = useState<LocalEntry | null>(null);
  const cancelReveal = useRef<(() => void) | null>(null);
  const register = notes?.registerOpener;

  useEffect(() => {
    if (!register) return;
    return register((e) => {
      setEntry(e);
      return true;
    });
  }, [register]);
  useEffect(() => () => cancelReveal.current?.(), []);

  const run = (t: ItemTry) => {
    if (t.kind === 'route' && !parseTryRoute(t.route)) return;
    setEntry(null);
    cancelReveal.current?.();
    cancelReveal.current = null;
    runTry(t, {
      store: p.store,
      navigate: p.navigate,
      demoQuestion: p.strings.demoQuestion,
      reveal: (anchor) => {
        cancelReveal.current = revealAnchor(anchor, pageAnchors);
      },
    });
  };

  return (
    <WhatsNewPanel
      entry={entry}
      strings={p.strings}
      canTry={(item) => !!item.try && canTry(item.try, { practiceScope: p.practiceScope, scheduleOn: p.scheduleOn })}
      onTry={(item) => item.try && run(item.try)}
      onAsk={(q) => {
        setEntry(null);
        p.store.open('whats_new');
        if (q) void p.store.send(q, 'suggestion');
      }}
      onClose={() => setEntry(null)}
    />
  );
}
