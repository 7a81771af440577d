// The schedule in the main settings: the section's switch and, while it is on, the scheduling settings inline.
import { useCallback, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';
import { cloudConfig } from '@/cloud/config';
import { PRODUCT_SITE } from '@/lib/productSite';
import { showToast } from '@/lib/toast';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { DialogActions } from '@/ui/Dialog';
import { Skeleton } from '@/ui/Skeleton';
import { Switch } from '@/ui/Switch';
import { CloudBookingLinks } from '../api/bookingLinks';
import { sectionSwitches } from '../api/sectionSwitch';
import type { ScheduleSettings } from '../lib/settings';
import { useSchedule } from '../lib/useSchedule';
import { SettingsDialog, type SettingsTab } from './SettingsDialog';

export interface ScheduleSettingsSectionProps {
  strings: Strings;
  locale: string;
  client: SupabaseClient;
  userId: string;
  email: string;
  /** The switch was written: the shell shows or hides the schedule. */
  onSwitched: (enabled: boolean) => void;
}

export function ScheduleSettingsSection({ strings, locale, client, userId, email, onSwitched }: ScheduleSettingsSectionProps) {
  const S = strings.schedule;
  const T = strings.sectionToggles.schedule;
  const sections = useSyncExternalStore(
    (l) => sectionSwitches.subscribe(l),
    () => sectionSwitches.state,
    () => sectionSwitches.state,
  );
  useEffect(() => void sectionSwitches.load(client, userId), [client, userId]);
  const [askOff, setAskOff] = useState(false);
  const [busy, setBusy] = useState(false);
  const [tab, setTab] = useState<SettingsTab>('work');

  const write = async (enabled: boolean) => {
    setBusy(true);
    const ok = await sectionSwitches.write(client, userId, 'schedule', enabled);
    setBusy(false);
    setAskOff(false);
    if (ok) onSwitched(enabled);
    else showToast({ color: 'critical', message: T.saveFailed });
  };

  return (
    <div className="vt-set-stack" data-testid="settings-schedule">
      <header className="vt-set-headrow">
        <div>
          <h1 className="vt-set-title">{strings.settingsPage.sections.schedule}</h1>
          <p className="vt-set-sub">{T.lead}</p>
        </div>
        <Switch
          checked={sections.schedule}
          disabled={busy}
          aria-label={T.switchAria}
          onCheckedChange={(on) => (on ? void write(true) : setAskOff(true))}
          data-testid="settings-schedule-switch"
        />
      </header>
      {sections.schedule ? (
        <InlineSettings strings={strings} locale={locale} client={client} userId={userId} email={email} tab={tab} onTab={setTab} />
      ) : (
        <div className="vt-set-card">
          <ul className="vt-set-list">
            {[T.b1, T.b2, T.b3, T.b4].map((b) => (
              <li key={b}>{b}</li>
            ))}
          </ul>
          <Button disabled={busy} onClick={() => void write(true)} data-testid="settings-schedule-on">
            {T.turnOn}
          </Button>
        </div>
      )}
      {askOff ? (
        <AlertDialog open onOpenChange={(o) => !o && !busy && setAskOff(false)}>
          <AlertDialogContent data-testid="schedule-off-dialog">
            <AlertDialogTitle>{T.turnOffTitle}</AlertDialogTitle>
            <AlertDialogDescription>{T.turnOffBody}</AlertDialogDescription>
            <DialogActions>
              <AlertDialogCancel asChild>
                <Button variant="outline" disabled={busy}>
                  {S.cancel}
                </Button>
              </AlertDialogCancel>
              <Button disabled={busy} onClick={() => void write(false)}>
                {T.turnOff}
              </Button>
            </DialogActions>
          </AlertDialogContent>
        </AlertDialog>
      ) : null}
    </div>
  );
}

async function copyText(text: string): Promise<void> {
  await navigator.clipboard.writeText(text);
}

function InlineSettings(p: { strings: Strings; locale: string; client: SupabaseClient; userId: string; email: string; tab: SettingsTab; onTab: (t: SettingsTab) => void }) {
  const S = p.strings.schedule;
  const onError = useCallback(() => showToast({ color: 'critical', message: S.toastSaveFailed }), [S.toastSaveFailed]);
  const sched = useSchedule({ client: p.client, userId: p.userId, locale: p.locale, onError });
  const links = useMemo(() => new CloudBookingLinks(p.client, p.userId, PRODUCT_SITE), [p.client, p.userId]);
  useEffect(() => {
    if (sched.settings.acceptingRequests) void links.find();
  }, [links, sched.settings.acceptingRequests]);

  const shareLink = async () => {
    const r = await links.findOrCreate();
    if ('error' in r) {
      showToast({ color: 'critical', message: S.linkLoadFailed });
      track('booking_link_copy_failed', { surface: 'settings', reason: r.error });
      return;
    }
    try {
      await copyText(r.url);
      showToast({ color: 'positive', message: S.linkCopiedShort });
      track('booking_link_copied', { surface: 'settings' });
    } catch {
      showToast({ color: 'critical', message: S.linkCopyFailed });
      track('booking_link_copy_failed', { surface: 'settings', reason: 'clipboard_denied' });
    }
  };

  if (!sched.hydrated) return <Skeleton style={{ height: 240 }} data-testid="settings-schedule-loading" />;
  return (
    <div className="vt-set-card">
      <SettingsDialog
        // A new stored value (another window, a reload) starts a fresh edited copy.
        key={JSON.stringify(sched.settings)}
        inline
        S={S}
        locale={p.locale}
        initialTab={p.tab}
        onTab={p.onTab}
        settings={sched.settings}
        accountEmail={p.email}
        client={p.client}
        userId={p.userId}
        backendUrl={cloudConfig()?.url ?? ''}
        links={links}
        onShareLink={() => void shareLink()}
        onSave={(s: ScheduleSettings) => {
          void sched.saveSettings(s);
          track('schedule_availability_saved');
        }}
        onClose={() => undefined}
      />
    </div>
  );
}
