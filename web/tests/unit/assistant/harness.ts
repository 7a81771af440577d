// A command context for the assistant's tests: fixture clients and methodologies, fake app hooks
// that record what they were asked to do, flags, and the skills resolver with a fixed schedule.
import { afterAll, beforeAll } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { signedInClient } from '../helpers';
import { getStrings, type Locale } from '@/i18n';
import type { ScheduleData } from '@/features/schedule/lib/types';
import { rule, series } from '../schedule/fixtures';
import { CommandResolver } from '@/features/assistant/commands/resolver';
import type { CachedClient, CachedMethodology, CommandContext, Scope } from '@/features/assistant/commands/types';
import { createSkillsResolver, type SkillsDeps } from '@/features/assistant/skills/skillsResolver';
import type { InterfaceLocale } from '@/features/assistant/grammar/intents';

/** Dictionary text with its no-break spaces as plain blanks, to compare with the written texts. */
export const plain = (text: string | undefined) => (text ?? '').replace(/\u00a0/g, ' ');

export const NOW = new Date(2026, 2, 10, 14, 0).getTime();

export const CLIENTS: CachedClient[] = [
  { id: 'v', name: 'Velna', archived: false, isDemo: false, methodologyId: null },
  { id: 'vr', name: 'Велна', archived: false, isDemo: false, methodologyId: 'm-cbt' },
  { id: 'a', name: 'Anna K.', archived: false, isDemo: false, methodologyId: null },
  { id: 'o', name: 'Олег', archived: true, isDemo: false, methodologyId: null },
  { id: 'd', name: 'Mark (example)', archived: false, isDemo: true, methodologyId: null },
];

export const METHODOLOGIES: CachedMethodology[] = [
  { id: 'm-cbt', slug: 'cbt', name: 'CBT', names: ['CBT', 'КПТ'], selected: true },
  { id: 'm-gestalt', slug: 'gestalt', name: 'Gestalt', names: ['Gestalt', 'Гештальт'], selected: true },
  { id: 'm-act', slug: 'act', name: 'ACT', names: ['ACT'], selected: false },
];

/** Velna (Latin) every Thursday at 18:00; Велна once, Friday 13 March at 10:00. */
export const SCHEDULE: ScheduleData = {
  appointments: [
    series({ id: 'weekly-v', clientId: 'v', clientName: 'Velna', dateKey: '2026-03-05', startMin: 1080, recurrence: rule() }),
    series({ id: 'single-vr', clientId: 'vr', clientName: 'Велна', dateKey: '2026-03-13', startMin: 600 }),
  ],
  seriesSplits: {},
  instanceOverrides: {},
  instanceHidden: [],
  hiddenSeriesIds: [],
};

export interface Recorded {
  calls: Array<[string, ...unknown[]]>;
}

export interface ContextOptions {
  locale?: InterfaceLocale;
  scope?: Scope | null;
  clients?: CachedClient[];
  flags?: Record<string, boolean>;
  desktop?: boolean;
  updateCheck?: boolean;
  line?: string;
}

export const DEFAULT_FLAGS: Record<string, boolean> = {
  'vantor-vaxo-skills': true,
  'vantor-schedule': true,
  'vantor-insights': true,
  'vantor-vaxo-write-orvik': true,
};

export const clientScope = (id = 'v'): Scope => {
  const c = CLIENTS.find((x) => x.id === id)!;
  return { kind: 'client', clientId: c.id, clientName: c.name };
};

export function makeContext(o: ContextOptions = {}, recorded: Recorded = { calls: [] }): CommandContext {
  const locale = o.locale ?? 'en';
  const strings = getStrings(locale as Locale);
  const flags = { ...DEFAULT_FLAGS, ...(o.flags ?? {}) };
  const rec = (name: string) => (...args: unknown[]) => void recorded.calls.push([name, ...args]);
  let theme: 'dark' | 'light' | 'system' = 'light';
  let loc: InterfaceLocale = locale;
  let sound = true;
  let hints = true;
  return {
    line: o.line ?? '',
    scope: o.scope === undefined ? clientScope() : o.scope,
    surface: 'home',
    clients: o.clients ?? CLIENTS,
    methodologies: METHODOLOGIES,
    now: NOW,
    locale,
    strings: strings.vaxoAssistant,
    languageNames: strings.language.options,
    online: true,
    flag: (name) => flags[name] === true,
    sessionPage: null,
    lastActionId: null,
    writeOffered: false,
    hints: { get: () => hints, set: (on) => void (hints = on) },
    app: {
      navigate: rec('navigate'),
      openScreen: rec('openScreen'),
      openSettings: rec('openSettings'),
      openClient: rec('openClient'),
      openSession: rec('openSession'),
      openAddClient: rec('openAddClient'),
      openWhatsNew: rec('openWhatsNew'),
      ...(o.updateCheck ? { updateCheck: async () => 'Vantor is up to date.' } : {}),
      isDesktop: o.desktop ?? true,
      appVersion: '0.39.0',
      theme: { get: () => theme, set: (t) => void (theme = t) },
      locale: { get: () => loc, set: (l) => void (loc = l) },
      sound: { get: () => sound, set: (on) => void (sound = on) },
      scheduleSectionOn: () => true,
      clearUpcoming: async () => async () => true,
      clientArchived: rec('clientArchived'),
      clientsChanged: rec('clientsChanged'),
      dropSessionLayouts: rec('dropSessionLayouts'),
      log: rec('log'),
    },
    cloud: null,
  };
}

export function skillsDeps(over: Partial<SkillsDeps> = {}): SkillsDeps {
  return {
    snapshot: { read: () => SCHEDULE },
    userId: async () => 'user-1',
    schedule: async () => null,
    bookingLinks: async () => null,
    copy: async () => undefined,
    recording: { elsewhere: () => false, missingAccess: async () => null, start: async () => undefined, errorText: () => null },
    track: () => undefined,
    ...over,
  };
}

/** The whole chain: app commands, the skills, the near-miss fallback. */
export function fullResolver(deps: SkillsDeps = skillsDeps()): CommandResolver {
  const r = new CommandResolver();
  r.register([createSkillsResolver(deps)]);
  return r;
}

export type FakeCloud = Awaited<ReturnType<typeof startFakeCloud>>;

/** The fake cloud for the suite, with a client signed in as its seeded therapist. */
export function withFakeCloud(ready: (s: { cloud: FakeCloud; sb: SupabaseClient; userId: string }) => void): void {
  let cloud: FakeCloud | undefined;
  beforeAll(async () => {
    cloud = await startFakeCloud();
    const { client, userId } = await signedInClient(cloud);
    ready({ cloud, sb: client, userId });
  });
  afterAll(async () => {
    await cloud?.close();
  });
}
