// The action record a resolver returns, and what a resolver gets to read a line.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import type { ClientTab, InterfaceLocale, NavTarget, SettingsSection, ThemeMode } from '../grammar/intents';
import type { Vocabulary } from '../vocabulary/vocabulary';

export type Safety = 'instant' | 'confirm' | 'open_only';

export interface OperationResult {
  ok: boolean;
  text?: string;
  undo?: () => Promise<boolean> | boolean;
  next?: { label: string; run: () => Promise<void> | void };
}

export type Operation = (option?: string) => Promise<OperationResult>;

export interface SupervisionRequest {
  clientId: string;
  clientName: string;
  sessionId: string | null;
  sessions: number | null;
  format: 'group' | 'individual';
}

export interface Action {
  id: string;
  safety: Safety;
  title: string;
  detail?: string;
  body?: string[];
  options?: Array<{ key: string; label: string }>;
  choices?: Array<{ label: string; text: string }>;
  examples?: Array<{ label: string; text: string; fill: boolean }>;
  openLabel?: string;
  navigates?: boolean;
  run?: Operation;
  write?: { topic: 'idea' | 'problem'; text: string };
  footnote?: string;
  writeHinted?: boolean;
  supervision?: SupervisionRequest;
}

export type Scope =
  | { kind: 'practice' }
  | { kind: 'client'; clientId: string; clientName: string }
  | { kind: 'session'; sessionId: string; clientId: string; clientName: string; sessionDate: string | null };

export interface CachedClient {
  id: string;
  name: string;
  archived: boolean;
  isDemo: boolean;
  methodologyId: string | null;
}

export interface CachedMethodology {
  id: string;
  slug: string;
  name: string;
  /** Names of every language the catalogue row carries, for detection. */
  names: string[];
  selected: boolean;
}

/** Front-end functions other parts of the app own; the commands only call them. */
export interface AppHooks {
  navigate: (path: string) => void;
  openScreen: (target: NavTarget) => void;
  openSettings: (section: SettingsSection) => void;
  openClient: (clientId: string, tab: ClientTab | null) => void;
  openSession: (sessionId: string) => void;
  openAddClient: (name: string) => void;
  /** The what's-new panel opener, when one is registered. */
  openWhatsNew?: () => void;
  /** The update check the updater registered; resolves to the text to show. */
  updateCheck?: () => Promise<string>;
  /** Inside the desktop program (not a plain browser). */
  isDesktop: boolean;
  appVersion: string;
  theme: { get: () => ThemeMode; set: (t: ThemeMode) => void };
  locale: { get: () => InterfaceLocale; set: (l: InterfaceLocale) => void };
  sound: { get: () => boolean; set: (on: boolean) => void };
  /** The schedule section as the user set it in the sections settings. */
  scheduleSectionOn: () => boolean;
  /** Removes the client's upcoming appointments; resolves to the way to put them back. */
  clearUpcoming: (clientId: string) => Promise<() => Promise<boolean>>;
  clientArchived: (clientId: string) => void;
  clientsChanged: () => void;
  dropSessionLayouts: (clientId: string) => void;
  log: (line: string) => void;
}

export interface CommandContext {
  line: string;
  scope: Scope | null;
  surface: string;
  clients: CachedClient[];
  methodologies: CachedMethodology[];
  now: number;
  locale: InterfaceLocale;
  strings: VaxoAssistantStrings;
  /** Language names in the interface language. */
  languageNames: Record<InterfaceLocale, string>;
  online: boolean;
  flag: (name: string) => boolean;
  /** The open session page's rename, when the scope is that page's session. */
  sessionPage: { sessionId: string; rename: (title: string) => Promise<{ ok: boolean; previous: string }> } | null;
  lastActionId: string | null;
  writeOffered: boolean;
  hints: { get: () => boolean; set: (on: boolean) => void };
  app: AppHooks;
  cloud: SupabaseClient | null;
  vocab?: Vocabulary;
}

export type Resolver = (line: string, ctx: CommandContext) => Promise<Action | null> | Action | null;
