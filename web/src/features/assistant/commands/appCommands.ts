// Intents about the app itself turned into actions: help, version, updates, terms, hints, theme,
// language, sound, screens, settings, the show-the-way cards, incomplete commands, write to maker.
import type { Intent, SettingsSection, Term } from '../grammar/intents';
import { failureResult, opens } from './results';
import type { Action, CommandContext, OperationResult } from './types';

export const FLAG_INSIGHTS = 'vantor-insights';
export const FLAG_SCHEDULE = 'vantor-schedule';
export const FLAG_WRITE = 'vantor-vaxo-write-orvik';

/** The write-to-maker capability may be offered: flag on, not offered in this thread yet. */
export const canOfferWrite = (ctx: CommandContext) => ctx.flag(FLAG_WRITE) && !ctx.writeOffered;

const done = (text?: string): OperationResult => ({ ok: true, text });

function helpAction(ctx: CommandContext): Action {
  const t = ctx.strings.help;
  const examples: NonNullable<Action['examples']> = [];
  if (ctx.scope && ctx.scope.kind !== 'practice') examples.push({ label: t.agreeLastTime, text: t.agreeLastTime, fill: false });
  examples.push({ label: t.openSchedule, text: t.openSchedule, fill: false }, { label: t.darkMode, text: t.darkMode, fill: false });
  const write = canOfferWrite(ctx);
  if (write) examples.push({ label: t.writeLabel, text: t.writeText, fill: false });
  return { id: 'help', safety: 'instant', title: t.title, body: [...t.body], examples, ...(write ? { writeHinted: true } : {}) };
}

function termText(terms: Term[], ctx: CommandContext): string {
  const t = ctx.strings.terms;
  if (terms.length === 2 && terms.includes('portrait') && terms.includes('summary')) return t.portraitVsSummary;
  return terms.map((x) => t[x]).join(' ');
}

export function sectionAvailable(section: SettingsSection, ctx: CommandContext): boolean {
  return section !== 'schedule' || ctx.flag(FLAG_SCHEDULE);
}

function openSectionAction(id: string, title: string, section: SettingsSection, label: string, ctx: CommandContext): Action {
  return {
    id,
    safety: 'open_only',
    title,
    openLabel: label,
    navigates: true,
    run: opens(() => ctx.app.openSettings(section)),
  };
}

const SHOW_THE_WAY_SECTION: Record<string, SettingsSection | null> = {
  deleteClient: 'archivedClients',
  deleteSession: null,
  deleteAccount: 'account',
  deleteOther: null,
  signOut: 'account',
  integrations: 'integrations',
  username: 'account',
  practiceMethodology: 'account',
  scheduleRules: 'schedule',
  timezone: 'preferences',
  noteLanguage: 'preferences',
  notifications: 'preferences',
};

export function showTheWayAction(reason: keyof CommandContext['strings']['showTheWay'], ctx: CommandContext): Action {
  const title = ctx.strings.showTheWay[reason];
  const section = SHOW_THE_WAY_SECTION[reason] ?? null;
  const id = `open_only.${reason}`;
  if (section && sectionAvailable(section, ctx)) {
    return openSectionAction(id, title, section, ctx.strings.nav.open(ctx.strings.nav.sections[section]), ctx);
  }
  return { id, safety: 'instant', title };
}

function undoable<T>(get: () => T, set: (v: T) => void, next: T): OperationResult {
  const previous = get();
  set(next);
  return previous === next ? done() : { ok: true, undo: () => (set(previous), true) };
}

/** App intents; client and session intents are in clientCommands. */
export function appAction(intent: Intent, ctx: CommandContext): Action | null {
  const s = ctx.strings;
  switch (intent.kind) {
    case 'help':
      return helpAction(ctx);
    case 'whatsNew': {
      if (intent.bare && ctx.scope && ctx.scope.kind !== 'practice') return null;
      return {
        id: 'whats_new',
        safety: 'instant',
        title: s.app.whatsNew,
        run: async () => {
          if (!ctx.app.openWhatsNew) return failureResult(ctx);
          ctx.app.openWhatsNew();
          return done();
        },
      };
    }
    case 'theme':
      return {
        id: 'theme',
        safety: 'instant',
        title: s.app.theme(s.app.themeNames[intent.theme]),
        run: async () => undoable(ctx.app.theme.get, ctx.app.theme.set, intent.theme),
      };
    case 'language':
      return {
        id: 'language',
        safety: 'instant',
        title: s.app.language(ctx.languageNames[intent.locale]),
        run: async () => undoable(ctx.app.locale.get, ctx.app.locale.set, intent.locale),
      };
    case 'sound':
      return {
        id: 'sound',
        safety: 'instant',
        title: intent.on ? s.app.soundOn : s.app.soundOff,
        run: async () => undoable(ctx.app.sound.get, ctx.app.sound.set, intent.on),
      };
    case 'nav': {
      if (intent.target === 'insights' && !ctx.flag(FLAG_INSIGHTS)) return { id: 'nav.off', safety: 'instant', title: s.nav.off };
      if (intent.target === 'schedule' && !ctx.flag(FLAG_SCHEDULE)) return { id: 'nav.off', safety: 'instant', title: s.nav.off };
      if (intent.target === 'schedule' && !ctx.app.scheduleSectionOn()) return { id: 'nav.schedule_off', safety: 'instant', title: s.nav.scheduleOff };
      return {
        id: `nav.${intent.target}`,
        safety: 'instant',
        title: s.nav[intent.target],
        navigates: true,
        run: opens(() => ctx.app.openScreen(intent.target)),
      };
    }
    case 'settings': {
      if (!sectionAvailable(intent.section, ctx)) return { id: 'settings.schedule.off', safety: 'instant', title: s.nav.off };
      return {
        id: `settings.${intent.section}`,
        safety: 'instant',
        title: s.nav.settings(s.nav.sections[intent.section]),
        navigates: true,
        run: opens(() => ctx.app.openSettings(intent.section)),
      };
    }
    case 'incomplete': {
      const hint = s.incomplete[intent.command];
      return {
        id: `incomplete.${intent.command}`,
        safety: 'instant',
        title: hint.hint,
        examples: [{ label: hint.example.trim(), text: hint.example, fill: true }],
      };
    }
    case 'writeOrvik':
      if (!ctx.flag(FLAG_WRITE)) return null;
      return { id: 'write_orvik', safety: 'instant', title: s.write.title, write: { topic: intent.topic ?? 'idea', text: intent.text } };
    case 'app':
      return appQuestionAction(intent, ctx);
    default:
      return null;
  }
}

function appQuestionAction(intent: Extract<Intent, { kind: 'app' }>, ctx: CommandContext): Action | null {
  const s = ctx.strings;
  switch (intent.intent) {
    case 'appVersion':
      return { id: 'app.version', safety: 'instant', title: s.app.version(ctx.app.appVersion) };
    case 'checkUpdates':
      if (!ctx.app.isDesktop) return { id: 'app.update_check.web', safety: 'instant', title: s.app.updateWeb };
      return {
        id: 'app.update_check',
        safety: 'instant',
        title: s.app.updateChecking,
        run: async () => {
          // Without a registered check there is nothing to run; the text stays neutral on every platform.
          if (!ctx.app.updateCheck) return { ok: false, text: s.app.updateUnavailable };
          return done(await ctx.app.updateCheck());
        },
      };
    case 'term':
      return openSectionAction('app.term', termText(intent.terms, ctx), 'helpCenter', s.app.openHelp, ctx);
    case 'vaxoHints':
      return {
        id: intent.on ? 'app.hints.on' : 'app.hints.off',
        safety: 'instant',
        title: intent.on ? s.app.hintsOn : s.app.hintsOff,
        run: async () => undoable(ctx.hints.get, ctx.hints.set, intent.on),
      };
    case 'vaxoSettings': {
      const on = ctx.hints.get();
      const label = on ? s.app.turnOffHints : s.app.turnOnHints;
      return { id: 'app.vaxo_settings', safety: 'instant', title: s.app.vaxoSettings, examples: [{ label, text: label, fill: false }] };
    }
    case 'dataExport':
      return openSectionAction('app.data_export', s.app.dataExport, 'helpCenter', s.app.openHelpCenter, ctx);
    case 'dataWhere':
      return openSectionAction('app.data_where', s.app.dataWhere, 'dataPrivacy', s.app.openDataPrivacy, ctx);
    case 'processing':
      return null;
  }
}
