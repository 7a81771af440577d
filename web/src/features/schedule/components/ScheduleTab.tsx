// The schedule with what it needs loaded for it, for hosts that do not pass the clients themselves.
import { useEffect, useState, useSyncExternalStore } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { cloudConfig } from '@/cloud/config';
import { PRODUCT_SITE } from '@/lib/productSite';
import { showToast } from '@/lib/toast';
import { useColorMode } from '@/lib/theme';
import { type ScheduleClients, fetchScheduleClients } from '../api/scheduleClients';
import { sectionSwitches } from '../api/sectionSwitch';
import { ScheduleSwitchedOff } from './ScheduleSwitchedOff';
import { SchedulePage, type SchedulePageProps } from './SchedulePage';

/** What the main window hands the schedule besides the account. */
type HostProps = Pick<SchedulePageProps, 'sessions' | 'createForClientId' | 'openSettings' | 'registerCommands' | 'onStartSession' | 'onOpenClient' | 'onOpenSession' | 'onAddClient' | 'onPendingCount'>;

interface Props extends HostProps {
  strings: Strings;
  locale: string;
  client: SupabaseClient;
  userId: string;
  email: string;
}

export function ScheduleTab({ strings, locale, client, userId, email, ...host }: Props) {
  const [clients, setClients] = useState<ScheduleClients>({ active: [], archivedIds: [] });
  const [hidden, setHidden] = useState(false);
  const [busy, setBusy] = useState(false);
  const dark = useColorMode() === 'dark';
  const sections = useSyncExternalStore(
    (l) => sectionSwitches.subscribe(l),
    () => sectionSwitches.state,
    () => sectionSwitches.state,
  );
  useEffect(() => {
    void fetchScheduleClients(client).then(setClients, () => undefined);
    void sectionSwitches.load(client, userId);
  }, [client, userId]);
  if (!sections.schedule) {
    const turnOn = async () => {
      setBusy(true);
      if (!(await sectionSwitches.write(client, userId, 'schedule', true))) showToast({ color: 'critical', message: strings.sectionToggles.schedule.saveFailed });
      setBusy(false);
    };
    return <ScheduleSwitchedOff strings={strings} locale={locale} clientNames={[...clients.active].reverse().map((c) => c.name)} dark={dark} busy={busy} onTurnOn={() => void turnOn()} />;
  }
  return (
    <SchedulePage
      strings={strings}
      locale={locale}
      client={client}
      userId={userId}
      clients={clients.active}
      archivedClientIds={clients.archivedIds}
      {...host}
      privacy={hidden}
      setPrivacy={setHidden}
      bookingSiteUrl={PRODUCT_SITE}
      backendUrl={cloudConfig()?.url ?? ''}
      accountEmail={email}
    />
  );
}
