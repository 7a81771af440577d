// Menu actions: sent by the program's app menu to "main", and by the other windows to ask "main".
import { emit, listen } from './index';
import { isSupportedLocale, type Locale } from '@/i18n';

export const MENU_ACTION_EVENT = 'vantor-menu-action';
/** The window event that hands the page the menu actions the shell leaves to it. */
export const PAGE_MENU_EVENT = 'vantor:menu-action';

export type MenuAction =
  | { action: 'about' | 'check_updates' | 'whats_new' | 'sign_out' | 'toggle_sidebar' }
  | { action: 'quit_to_menubar' | 'main_revealed' | 'open_settings' | 'test_auth' }
  | { action: 'locale'; locale: Locale }
  | { action: 'theme'; theme: 'light' | 'dark' }
  | { action: 'open_client'; clientId: string }
  | { action: 'navigate'; path: string };

const SIMPLE = new Set([
  'about', 'check_updates', 'whats_new', 'sign_out', 'toggle_sidebar', 'quit_to_menubar',
  'main_revealed', 'open_settings', 'test_auth',
]);

/** Validates a payload; a locale outside the seven becomes "en" before any handler sees it. */
export function normalizeMenuAction(payload: unknown): MenuAction | null {
  if (!payload || typeof payload !== 'object') return null;
  const p = payload as Record<string, unknown>;
  const action = p.action;
  if (typeof action !== 'string') return null;
  if (SIMPLE.has(action)) return { action } as MenuAction;
  switch (action) {
    case 'locale':
      return { action, locale: isSupportedLocale(p.locale) ? p.locale : 'en' };
    case 'theme':
      return p.theme === 'light' || p.theme === 'dark' ? { action, theme: p.theme } : null;
    case 'open_client':
      return typeof p.clientId === 'string' && p.clientId ? { action, clientId: p.clientId } : null;
    case 'navigate':
      return typeof p.path === 'string' ? { action, path: p.path } : null;
    default:
      return null;
  }
}

/** A path another window may ask "main" to open: in-app, not protocol-relative, no backslash. */
export function isSafeNavigatePath(path: string): boolean {
  return path.startsWith('/') && !path.startsWith('//') && !path.includes('\\');
}

export function onMenuAction(cb: (a: MenuAction) => void): () => void {
  return listen(MENU_ACTION_EVENT, (payload) => {
    const a = normalizeMenuAction(payload);
    if (a) cb(a);
  });
}

export function sendMenuActionToMain(action: MenuAction): Promise<void> {
  return emit(MENU_ACTION_EVENT, action, { label: 'main' });
}
