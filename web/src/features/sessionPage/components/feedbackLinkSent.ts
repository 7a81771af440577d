// The "Feedback link" entry of the session page: when this client last got the link.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { PRODUCT_SITE } from '@/lib/productSite';
import { FeedbackInvites, FeedbackLinks } from '@/features/assistant';

/** The day the link was last copied for the client, or null. */
export function useFeedbackLink(client: SupabaseClient | null, clientId: string | null, enabled: boolean) {
  const links = useMemo(() => (client ? new FeedbackLinks(client, PRODUCT_SITE) : null), [client]);
  const invites = useMemo(() => (client ? new FeedbackInvites(client) : null), [client]);
  const [sent, setSent] = useState<{ clientId: string; at: string | null } | null>(null);
  const refresh = useCallback(() => {
    if (!invites || !clientId || !enabled) return;
    void invites.forClient(clientId).then((i) => setSent({ clientId, at: i?.copiedAt ?? null }));
  }, [invites, clientId, enabled]);
  useEffect(refresh, [refresh]);
  return { links, sentAt: sent && sent.clientId === clientId ? sent.at : null, refresh };
}
