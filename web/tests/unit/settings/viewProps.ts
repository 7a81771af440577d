// The settings view's props for tests: a browser, no flags, no-op operations; each test changes what it needs.
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import type { SectionContext, SettingsViewProps } from '@/features/settings';

export const BROWSER: SectionContext = { siteAvailable: false, telegram: false, referral: false, scheduleFlag: false, scheduleEnabled: true, siteEnabled: true, desktop: false };

export function viewProps(client: SupabaseClient, over: Partial<SettingsViewProps> = {}): SettingsViewProps {
  return {
    strings: getStrings('en'),
    locale: 'en',
    client,
    userId: 'u1',
    email: 'demo@vantor.test',
    section: 'account',
    context: BROWSER,
    onSection: () => undefined,
    onBack: () => undefined,
    onSignOut: async () => undefined,
    onDeleteAccount: async () => null,
    onProfileUpdated: () => undefined,
    onLocale: () => undefined,
    ...over,
  };
}
