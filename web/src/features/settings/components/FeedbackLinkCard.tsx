// The client feedback card: one anonymous link for all clients, managed in the link dialog.
import { useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { PRODUCT_SITE } from '@/lib/productSite';
import { Button } from '@/ui/Button';
import { FeedbackLinkHost, FeedbackLinks } from '@/features/assistant';
import { Row } from './parts';

export function FeedbackLinkCard({ strings, client }: { strings: Strings; client: SupabaseClient }) {
  const S = strings.settingsPage.preferences;
  const links = useMemo(() => new FeedbackLinks(client, PRODUCT_SITE), [client]);
  const [open, setOpen] = useState(false);
  return (
    <section className="vt-set-card" data-testid="settings-feedback-link">
      <Row label={strings.clientFeedback.title} body={S.feedbackCard}>
        <Button variant="outline" onClick={() => setOpen(true)}>
          {S.feedbackGetLink}
        </Button>
      </Row>
      <FeedbackLinkHost open={open} onClose={() => setOpen(false)} links={links} clientId={null} via="settings" strings={strings} />
    </section>
  );
}
