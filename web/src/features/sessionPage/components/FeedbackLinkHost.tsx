// The "Feedback link" entry of the session page: when this client last got the link, and the dialog.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { PRODUCT_SITE } from '@/lib/productSite';
import { showToastDirect } from '@/lib/toast';
import type { Strings } from '@/i18n';
import { copyPending, FeedbackInvites, FeedbackLinkDialog, FeedbackLinks } from '@/features/assistant';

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

interface Props {
  open: boolean;
  onClose: () => void;
  links: FeedbackLinks | null;
  clientId: string;
  strings: Strings;
  onCopied: () => void;
}

export function FeedbackLinkHost({ open, onClose, links, clientId, strings, onCopied }: Props) {
  const link = useCallback(async (action: 'get' | 'rotate' | 'enable') => (links ? links.link(action) : { error: 'request_failed' as const }), [links]);
  const copy = useCallback(
    async (kind: 'text' | 'link', template: string) => {
      if (!links) return false;
      const r = await links.copy(kind, { template, via: 'session_page', clientId, copy: (text) => copyPending(text), track });
      if (r.ok) onCopied();
      return r.ok;
    },
    [links, clientId, onCopied],
  );
  return <FeedbackLinkDialog open={open} onClose={onClose} strings={strings.clientFeedback} lastKnown={null} link={link} copy={copy} track={track} toast={showToastDirect} />;
}
