// The shell's view state and its place in the address query, so reloads and Back return to it.

export const SETTINGS_SECTIONS = [
  'account', 'schedule', 'site', 'integrations', 'telegram', 'preferences', 'permissions', 'vantorLabs',
  'referral', 'helpCenter', 'dataPrivacy', 'about', 'archivedClients',
] as const;
export type SettingsSection = (typeof SETTINGS_SECTIONS)[number];
export type Nav = 'sessions' | 'schedule' | 'insights';

export interface ViewState {
  view: 'sessions' | 'settings';
  nav: Nav;
  section: SettingsSection;
  mobileClients: boolean;
}

export const SHELL_KEYS = ['nav', 'settings', 'section', 'mobileView', 'addClient', 'newFor', 'scheduleSettings', 'upload'] as const;

export const INITIAL_VIEW: ViewState = { view: 'sessions', nav: 'sessions', section: 'account', mobileClients: false };

export function toSection(name: string | null | undefined): SettingsSection {
  return (SETTINGS_SECTIONS as readonly string[]).includes(name ?? '') ? (name as SettingsSection) : 'account';
}

/** What an arriving address asks for: a view, and at most one of the dialogs it can open. */
export interface Arrival {
  state: ViewState;
  addClient: string | null;
  newFor: string | null;
  /** The schedule's settings open over the schedule. */
  scheduleSettings: boolean;
  upload: boolean;
}

export function parseQuery(query: URLSearchParams, current: ViewState = INITIAL_VIEW): Arrival {
  const state: ViewState = { ...current };
  if (query.get('settings') === '1') {
    state.view = 'settings';
    state.section = toSection(query.get('section'));
  } else {
    const nav = query.get('nav');
    if (nav === 'sessions' || nav === 'schedule' || nav === 'insights') {
      state.view = 'sessions';
      state.nav = nav;
    }
  }
  state.mobileClients = query.get('mobileView') === 'clients';
  const add = query.get('addClient');
  const addClient = add === null ? null : add === '1' ? '' : add;
  const onSchedule = state.view === 'sessions' && state.nav === 'schedule';
  const newFor = onSchedule ? query.get('newFor') : null;
  // One dialog at a time: a booking for a client wins over the settings.
  const scheduleSettings = onSchedule && newFor === null && addClient === null && query.get('scheduleSettings') === '1';
  return { state, addClient, newFor, scheduleSettings, upload: addClient === null && query.get('upload') === '1' };
}

/** The query for a state: the shell's keys replaced, every other key kept. */
export function writeQuery(query: URLSearchParams, state: ViewState): URLSearchParams {
  const out = new URLSearchParams(query);
  for (const k of SHELL_KEYS) out.delete(k);
  if (state.view === 'settings') {
    out.set('settings', '1');
    out.set('section', state.section);
  } else {
    out.set('nav', state.nav);
    if (state.mobileClients) out.set('mobileView', 'clients');
  }
  return out;
}

/** The address without any of the shell's keys (for pages that leave the shell). */
export function withoutShellKeys(search: string): string {
  const q = new URLSearchParams(search);
  for (const k of SHELL_KEYS) q.delete(k);
  const s = q.toString();
  return s ? `?${s}` : '';
}

/** The schedule is shown only when the therapist has it on; otherwise the home view. */
export function effectiveNav(nav: Nav, scheduleEnabled: boolean): Nav {
  return nav === 'schedule' && !scheduleEnabled ? 'sessions' : nav;
}

export type ShellTarget =
  | { nav: Nav }
  | { settings: SettingsSection }
  | { addClient: string }
  | { newFor: string }
  | { scheduleSettings: true }
  | { upload: true };

/** The address of the main window that opens a view, a settings section or one of its dialogs. */
export function shellHref(target: ShellTarget): string {
  const q = new URLSearchParams();
  if ('nav' in target) q.set('nav', target.nav);
  else if ('settings' in target) {
    q.set('settings', '1');
    q.set('section', target.settings);
  } else if ('addClient' in target) q.set('addClient', target.addClient || '1');
  else if ('newFor' in target) {
    q.set('nav', 'schedule');
    q.set('newFor', target.newFor);
  } else if ('scheduleSettings' in target) {
    q.set('nav', 'schedule');
    q.set('scheduleSettings', '1');
  } else q.set('upload', '1');
  return `/?${q.toString()}`;
}
