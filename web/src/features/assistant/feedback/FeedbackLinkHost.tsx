// The feedback link dialog wired to the link service: what the session page and settings open.
import { useCallback } from 'react';
import { track } from '@/analytics';
import { showToastDirect } from '@/lib/toast';
import type { Strings } from '@/i18n';
import { FeedbackLinkDialog } from './FeedbackLinkDialog';
import type { FeedbackLinks } from '../recap/feedbackLink';
import { copyPending } from '../skills/clipboard';

export interface FeedbackLinkHostProps {
  open: boolean;
  onClose: () => void;
  links: FeedbackLinks | null;
  /** The client the copy is recorded for; null when it is for no one client. */
  clientId: string | null;
  /** Where the copy was made, for analytics. */
  via: string;
  strings: Strings;
  onCopied?: () => void;
}

export function FeedbackLinkHost({ open, onClose, links, clientId, via, strings, onCopied }: FeedbackLinkHostProps) {
  const link = useCallback(async (action: 'get' | 'rotate' | 'enable') => (links ? links.link(action) : { error: 'request_failed' as const }), [links]);
  const copy = useCallback(
    async (kind: 'text' | 'link', template: string) => {
      if (!links) return false;
      const r = await links.copy(kind, { template, via, clientId, copy: (text) => copyPending(text), track });
      if (r.ok) onCopied?.();
      return r.ok;
    },
    [links, clientId, via, onCopied],
  );
  return <FeedbackLinkDialog open={open} onClose={onClose} strings={strings.clientFeedback} lastKnown={null} link={link} copy={copy} track={track} toast={showToastDirect} />;
}
