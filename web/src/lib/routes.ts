// Routes of the exported application and the surface name analytics uses for each path.

export const PAGE_TITLES: Record<string, string | null> = {
  '/': 'Vantor',
  '/sessions/[id]': null,
  '/clients/[id]': 'Vantor',
  '/active-session': 'Recording',
  '/create': 'A therapist website in 3 minutes | Vantor',
  '/parsing': 'Vantor · Черновики сайтов',
  '/admin': 'Vantor Admin — Prompts & Routing',
  '/auth/callback': 'Signing in to Vantor',
  '/tray': 'Session recording',
  '/widget': 'Recording',
  '/widget-lite': 'Recording',
  '/overlay': 'Call detected',
  '/vaxo-chat': 'Ask Vaxo',
  '/privacy-reminder-toast': 'Let the client know',
};

export function trimPath(path: string): string {
  const noQuery = path.split(/[?#]/)[0] ?? '';
  const trimmed = noQuery.replace(/\/+$/, '');
  return trimmed === '' ? '/' : trimmed;
}

/** The surface a path belongs to, as analytics and error reports name it. */
export function surfaceOf(path: string): string {
  const p = trimPath(path);
  if (p === '/') return 'home';
  if (p.startsWith('/sessions/')) return 'session';
  if (p.startsWith('/clients/')) return 'client';
  const first = p.slice(1).split('/')[0] ?? '';
  return first || 'home';
}

/** Pages whose theme comes from the desktop rather than from local storage. */
export function themeFollowsDesktop(path: string): boolean {
  const p = trimPath(path);
  return p === '/widget' || p === '/overlay' || p === '/privacy-reminder-toast';
}

export type ShellKind = 'light' | 'fixed' | 'main';

export function shellFor(path: string): ShellKind {
  const p = trimPath(path);
  if (p === '/widget-lite') return 'light';
  if (p === '/create') return 'fixed';
  return 'main';
}

/** A window title from a dictionary text: the typeset non-breaking spaces become plain ones. */
export function windowTitle(text: string): string {
  return text.replace(/\u00A0/g, ' ');
}
