// Carries out a release-notes item's "Try it": a checked screen (and anchor), a question, or the demo question.
import type { ItemTry } from '@/features/whatsNew';
import type { ConversationStore } from '../conversation/store';
import { parseTryRoute, type AnchorDeps } from './tryTarget';

export interface TryDeps {
  store: Pick<ConversationStore, 'setDraft' | 'open' | 'pickScope'>;
  navigate: (path: string) => void;
  demoQuestion: string;
  /** Scrolls to the anchor once the screen shows it. */
  reveal: (anchor: string) => void;
}

/** False when the route is not one of the app's known screens (nothing happens then). */
export function runTry(t: ItemTry, d: TryDeps): boolean {
  if (t.kind === 'route') {
    const target = parseTryRoute(t.route);
    if (!target) return false;
    d.navigate(target.path);
    if (target.anchor) d.reveal(target.anchor);
    return true;
  }
  if (t.kind === 'ask' && t.scope === 'practice') d.store.pickScope({ kind: 'practice' }, 'whats_new');
  d.store.setDraft(t.kind === 'ask' ? t.question : d.demoQuestion);
  d.store.open('whats_new');
  return true;
}

/** Anchors looked up by id in this page, on the page's timers. */
export const pageAnchors: AnchorDeps = {
  byId: (id) => document.getElementById(id),
  setTimer: (fn, ms) => setTimeout(fn, ms),
  clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
};
