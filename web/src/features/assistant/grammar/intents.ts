// What the command grammar reads a line as. The kinds are the assistant's own names.

export type ClientRef = { current: true } | { phrase: string };

export type Term = 'portrait' | 'summary' | 'note' | 'transcript' | 'insights' | 'hypothesis' | 'recap' | 'vaxo';
export type ThemeMode = 'dark' | 'light' | 'system';
export type InterfaceLocale = 'en' | 'ru' | 'uk' | 'es' | 'pt' | 'fr' | 'de';
export type SettingsSection =
  | 'archivedClients'
  | 'schedule'
  | 'integrations'
  | 'permissions'
  | 'helpCenter'
  | 'dataPrivacy'
  | 'preferences'
  | 'account';
export type OpenOnlyReason =
  | 'deleteAccount'
  | 'deleteSession'
  | 'deleteOther'
  | 'deleteClient'
  | 'signOut'
  | 'integrations'
  | 'username'
  | 'timezone'
  | 'scheduleRules'
  | 'practiceMethodology'
  | 'notifications'
  | 'noteLanguage';
export type NavTarget = 'schedule' | 'insights' | 'sessions';
export type ClientTab = 'overview' | 'sessions' | 'files';
export type IncompleteCommand = 'renameSession' | 'renameClient' | 'describeClient' | 'clientMethodology';

export type AppQuestion =
  | { intent: 'appVersion' }
  | { intent: 'checkUpdates' }
  | { intent: 'vaxoHints'; on: boolean }
  | { intent: 'vaxoSettings' }
  | { intent: 'dataExport' }
  | { intent: 'dataWhere' }
  | { intent: 'processing'; client: string | null }
  | { intent: 'term'; terms: Term[] };

export type Intent =
  | { kind: 'help' }
  | { kind: 'whatsNew'; bare: boolean }
  | ({ kind: 'app' } & AppQuestion)
  | { kind: 'theme'; theme: ThemeMode }
  | { kind: 'language'; locale: InterfaceLocale }
  | { kind: 'sound'; on: boolean }
  | { kind: 'openOnly'; reason: OpenOnlyReason; client?: ClientRef }
  | { kind: 'renameSession'; title: string }
  | { kind: 'renameClient'; client: ClientRef; name: string }
  | { kind: 'unarchiveClient'; client: ClientRef }
  | { kind: 'archiveClient'; client: ClientRef }
  | { kind: 'describeClient'; client: ClientRef; text: string }
  | { kind: 'addClient'; name: string }
  | { kind: 'clientMethodology'; client: ClientRef; methodology: string; explicit: boolean }
  | { kind: 'incomplete'; command: IncompleteCommand }
  | { kind: 'nav'; target: NavTarget }
  | { kind: 'settings'; section: SettingsSection }
  | { kind: 'lastSession'; client: ClientRef }
  | { kind: 'openClient'; client: ClientRef; tab: ClientTab | null }
  | { kind: 'writeOrvik'; topic: 'idea' | 'problem' | null; text: string };

export interface GrammarContext {
  /** Methodology detection over the catalogue the user has. */
  methodologyIn: (text: string) => string | null;
  /** The write-to-maker flag. */
  writeOrvik: boolean;
}
