// The schedule with what it needs loaded for it, for hosts that do not pass the clients themselves.
import { useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { cloudConfig } from '@/cloud/config';
import { PRODUCT_SITE } from '@/lib/productSite';
import { type ScheduleClients, fetchScheduleClients } from '../api/scheduleClients';
import { SchedulePage } from './SchedulePage';

interface Props {
  strings: Strings;
  locale: string;
  client: SupabaseClient;
  userId: string;
  email: string;
}

export function ScheduleTab({ strings, locale, client, userId, email }: Props) {
  const [clients, setClients] = useState<ScheduleClients>({ active: [], archivedIds: [] });
  const [hidden, setHidden] = useState(false);
  useEffect(() => {
    void fetchScheduleClients(client).then(setClients, () => undefined);
  }, [client]);
  return (
    <SchedulePage
      strings={strings}
      locale={locale}
      client={client}
      userId={userId}
      clients={clients.active}
      archivedClientIds={clients.archivedIds}
      sessions={[]}
      privacy={hidden}
      setPrivacy={setHidden}
      bookingSiteUrl={PRODUCT_SITE}
      backendUrl={cloudConfig()?.url ?? ''}
      accountEmail={email}
    />
  );
}
