// The settings sections: which are shown, in what order, and which one a request opens.
export const SETTINGS_ORDER = ['account', 'schedule', 'site', 'integrations', 'telegram', 'archivedClients', 'preferences', 'permissions', 'referral', 'dataPrivacy', 'helpCenter'] as const;
export type SettingsSectionId = (typeof SETTINGS_ORDER)[number];

export type SectionContext = {
  /** The therapist site is available to this account. */
  siteAvailable: boolean;
  /** Feature flags "vantor-telegram-bot", "vantor-referral" and "vantor-schedule". */
  telegram: boolean;
  referral: boolean;
  scheduleFlag: boolean;
  /** Whether the therapist switched the schedule and site sections on. */
  scheduleEnabled: boolean;
  siteEnabled: boolean;
  /** Running inside the desktop program. */
  desktop: boolean;
};

export function visibleSections(ctx: SectionContext): SettingsSectionId[] {
  return SETTINGS_ORDER.filter((s) => {
    if (s === 'site') return ctx.siteAvailable;
    if (s === 'telegram') return ctx.telegram;
    if (s === 'referral') return ctx.referral;
    if (s === 'permissions') return ctx.desktop;
    return true;
  });
}

/** The section a request opens: itself when shown, else "account". */
export function sectionToOpen(requested: string | null | undefined, ctx: SectionContext): SettingsSectionId {
  const shown = visibleSections(ctx);
  return (shown as readonly string[]).includes(requested ?? '') ? (requested as SettingsSectionId) : 'account';
}

/** The section-off badge: a schedule switched off while its flag is on, or a switched-off site. */
export function sectionOff(section: SettingsSectionId, ctx: SectionContext): boolean {
  if (section === 'schedule') return ctx.scheduleFlag && !ctx.scheduleEnabled;
  if (section === 'site') return !ctx.siteEnabled;
  return false;
}
