// The chat window's conversation: lines go to the commands first, as in the dock, and whatever
// they open comes up in the main window.
import { invokeQuiet } from '@/desktop';
import { sendMenuActionToMain } from '@/desktop/menu';
import type { Locale } from '@/i18n';
import { pageAssistant, type PageAssistant } from '../dock/DockMount';

/** The chat window never navigates itself: the main window comes forward and goes there. */
export function navigateInMain(path: string): void {
  invokeQuiet('reveal_main_window');
  void sendMenuActionToMain({ action: 'navigate', path }).catch(() => undefined);
}

/** The embedded dialog is never pinned, so a command that navigates closes it, and the window with it. */
export function chatAssistant(userId: string, locale: Locale): PageAssistant {
  return pageAssistant(userId, locale, { navigate: navigateInMain, pinned: () => false });
}
