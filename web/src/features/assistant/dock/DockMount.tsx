// The main window's dock over the page's conversation; loaded apart from the page's first script.
import { useRouter } from 'next/router';
import { track } from '@/analytics';
import { flagOn } from '@/analytics/flags';
import { isDesktopShell } from '@/desktop';
import { openUrl } from '@/desktop/plugins/opener';
import type { Locale } from '@/i18n';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { ConversationStore } from '../conversation/store';
import { createConversation } from '../conversation/wire';
import { AssistantRoot } from './AssistantRoot';

export function pageConversation(userId: string, locale: Locale): ConversationStore {
  return createConversation({ userId: () => userId, flag: flagOn, track, locale: () => locale });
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

export interface DockMountProps {
  store: ConversationStore;
  strings: VaxoStrings;
}

export function DockMount({ store, strings }: DockMountProps) {
  const router = useRouter();
  return <AssistantRoot store={store} strings={strings} navigate={(path) => void router.push(path)} openLink={openAnswerLink} />;
}
