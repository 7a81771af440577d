// Analytics and feature flags learn the signed-in user on every page of the main window, also on a
// page opened directly (a reload or a link) that never passed through the home page.
import { useEffect, useState } from 'react';
import { useAnalyticsUser, useSession } from '@/features/auth';
import { isDesktopShell, isMainWindow } from '@/desktop/shell';
import { trimPath } from '@/lib/routes';

/**
 * Whether the shell tells analytics who is signed in. The home page does it itself (its test-auth
 * mode shows nobody signed in); the program's small windows either do it themselves or take the
 * main window's flags. Known only after mount, so a small window never loads the session for it.
 */
export function useShellTellsUser(path: string): boolean {
  const [mainWindow, setMainWindow] = useState(false);
  useEffect(() => setMainWindow(!isDesktopShell() || isMainWindow()), []);
  return mainWindow && trimPath(path) !== '/';
}

/** Mounted by the shell on the pages above; renders nothing. */
export function SignedInUser() {
  const s = useSession();
  useAnalyticsUser(s.status === 'in' ? s.session.user.id : null, s.status !== 'loading');
  return null;
}
