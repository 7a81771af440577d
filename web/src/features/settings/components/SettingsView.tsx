// The settings frame: the section list (chips on narrow windows), About, Log out, and the section shown.
import { useState, type ReactNode } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { ArrowLeft } from 'lucide-react';
import type { Locale, Strings } from '@/i18n';
import { isDesktopShell } from '@/desktop';
import { SiteEditor } from '@/features/website';
import { ScheduleSettingsSection } from '@/features/schedule';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { DialogActions } from '@/ui/Dialog';
import { type SectionContext, type SettingsSectionId, sectionOff, sectionToOpen, visibleSections } from '../lib/sections';
import { AccountSection } from './AccountSection';
import type { AccountPrefetch } from '../api/accountPrefetch';
import { DataPrivacySection } from './DataPrivacySection';
import { HelpCenterSection } from './HelpCenterSection';
import { ReferralSection } from './ReferralSection';
import { IntegrationsSection } from './IntegrationsSection';
import { PermissionsSection } from './PermissionsSection';
import { PreferencesSection } from './PreferencesSection';
import { TelegramSection } from './TelegramSection';
import { SectionHead } from './parts';
import type { DeleteAccountError } from '../api/account';
import { photoSigner } from '../api/photo';
import { createPhotoLinks } from '../lib/photoLinks';

export const SHOW_ABOUT_EVENT = 'vantor:show-about';

export interface SettingsViewProps {
  strings: Strings;
  locale: Locale;
  client: SupabaseClient;
  userId: string;
  email: string;
  /** The section asked for; one not shown here opens "account". */
  section: string;
  context: SectionContext;
  onSection: (section: SettingsSectionId) => void;
  onBack: () => void;
  onSignOut: (options: { everywhere: boolean }) => Promise<void>;
  onDeleteAccount: () => Promise<DeleteAccountError | null>;
  onProfileUpdated: (patch: Record<string, unknown>) => void;
  onLocale: (locale: Locale) => void;
  /** The account section's data read ahead by the main window. */
  prefetch?: AccountPrefetch;
  /** Sections that other features provide (archived clients, schedule, website). */
  extra?: Partial<Record<SettingsSectionId, ReactNode>>;
}

export function SettingsView(props: SettingsViewProps) {
  const { strings, context } = props;
  const S = strings.settingsPage;
  const shown = visibleSections(context);
  const current = sectionToOpen(props.section, context);
  const [askSignOut, setAskSignOut] = useState(false);
  const [photoLinks] = useState(() => createPhotoLinks(photoSigner(props.client), Date.now));

  const about = () => window.dispatchEvent(new Event(SHOW_ABOUT_EVENT));
  const item = (id: SettingsSectionId, chip: boolean) => (
    <button
      key={id}
      type="button"
      className={chip ? 'vt-chip' : 'vt-set-nav-item'}
      aria-current={id === current ? 'page' : undefined}
      aria-pressed={chip ? id === current : undefined}
      onClick={() => props.onSection(id)}
      data-testid={`settings-${chip ? 'chip' : 'nav'}-${id}`}
    >
      <span>{S.sections[id]}</span>
      {sectionOff(id, context) ? <span className="vt-set-badge">{S.sectionOff}</span> : null}
    </button>
  );

  let body: ReactNode;
  if (props.extra?.[current]) body = props.extra[current];
  else if (current === 'account') body = <AccountSection {...props} photoLinks={photoLinks} />;
  else if (current === 'schedule')
    body = (
      <ScheduleSettingsSection
        strings={strings}
        locale={props.locale}
        client={props.client}
        userId={props.userId}
        email={props.email}
        onSwitched={(enabled) => props.onProfileUpdated({ schedule_section_enabled: enabled })}
      />
    );
  else if (current === 'preferences') body = <PreferencesSection strings={strings} locale={props.locale} client={props.client} userId={props.userId} onLocale={props.onLocale} />;
  else if (current === 'permissions' && isDesktopShell()) body = <PermissionsSection strings={strings} />;
  else if (current === 'integrations') body = <IntegrationsSection strings={strings} locale={props.locale} client={props.client} />;
  else if (current === 'site') body = <SiteEditor strings={strings} locale={props.locale} client={props.client} userId={props.userId} onOpenSection={props.onSection} />;
  else if (current === 'dataPrivacy') body = <DataPrivacySection strings={strings} />;
  else if (current === 'referral') body = <ReferralSection strings={strings} locale={props.locale} client={props.client} />;
  else if (current === 'telegram') body = <TelegramSection strings={strings} client={props.client} userId={props.userId} />;
  else if (current === 'helpCenter') body = <HelpCenterSection strings={strings} locale={props.locale} client={props.client} userId={props.userId} />;
  else
    body = (
      <>
        <SectionHead title={S.sections[current]} />
        <p className="vt-set-note">{S.comingSoon}</p>
      </>
    );

  return (
    <div className="vt-set" data-testid="settings" data-section={current}>
      <nav className="vt-set-nav" aria-label={S.title}>
        <button type="button" className="vt-set-nav-item vt-set-nav-back" onClick={props.onBack}>
          <ArrowLeft size={14} aria-hidden="true" /> <span>{S.backToApp}</span>
        </button>
        {shown.map((id) => item(id, false))}
        <button type="button" className="vt-set-nav-item" onClick={about}>
          {S.about}
        </button>
        <button type="button" className="vt-set-nav-item vt-set-nav-bottom" onClick={() => setAskSignOut(true)} data-testid="settings-log-out">
          {S.logOut}
        </button>
      </nav>
      <div className="vt-set-chips" role="tablist" aria-label={S.title}>
        {shown.map((id) => item(id, true))}
        <button type="button" className="vt-chip" onClick={about}>
          {S.about}
        </button>
        <button type="button" className="vt-chip" onClick={() => setAskSignOut(true)}>
          {S.logOut}
        </button>
      </div>
      <div className="vt-set-main">{body}</div>
      {askSignOut ? <SignOutDialog strings={strings} onSignOut={props.onSignOut} onClose={() => setAskSignOut(false)} /> : null}
    </div>
  );
}

function SignOutDialog({ strings, onSignOut, onClose }: { strings: Strings; onSignOut: SettingsViewProps['onSignOut']; onClose: () => void }) {
  const S = strings.settingsPage.signOut;
  const [everywhere, setEverywhere] = useState(false);
  const [busy, setBusy] = useState(false);
  const go = async () => {
    setBusy(true);
    try {
      await onSignOut({ everywhere });
    } finally {
      // A sign-out that failed leaves the dialog usable again.
      setBusy(false);
    }
  };
  return (
    <AlertDialog open onOpenChange={(o) => !o && !busy && onClose()}>
      <AlertDialogContent data-testid="sign-out-dialog">
        <AlertDialogTitle>{S.title}</AlertDialogTitle>
        <AlertDialogDescription>{S.body}</AlertDialogDescription>
        <label className="vt-check">
          <input type="checkbox" checked={everywhere} disabled={busy} onChange={(e) => setEverywhere(e.target.checked)} /> {S.everywhere}
        </label>
        <DialogActions>
          <AlertDialogCancel asChild>
            <Button variant="outline" disabled={busy}>
              {S.cancel}
            </Button>
          </AlertDialogCancel>
          <Button onClick={() => void go()} disabled={busy}>
            {S.confirm}
          </Button>
        </DialogActions>
      </AlertDialogContent>
    </AlertDialog>
  );
}
